#!/usr/bin/env bash
# Installs what is missing, builds, and starts velonix on its default program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
exec build/app/velonix/velonix "$@"
