#pragma once

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

// Another desk holding a data file's write lock: a connection of its own, in a thread of
// its own (as another program would), that takes the lock at once and keeps it for a
// while or until released. The constructor returns once the lock is held.
class DeskLock
{
public:
    explicit DeskLock(const QString &path, std::chrono::milliseconds hold = std::chrono::hours(1))
    {
        std::promise<bool> held;
        std::future<bool> heldNow = held.get_future();
        std::future<void> released = m_release.get_future();
        m_thread = std::thread([path, hold, held = std::move(held),
                                released = std::move(released)]() mutable {
            sqlite3 *handle = nullptr;
            const bool ok = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                            SQLITE_OPEN_READWRITE, nullptr)
                    == SQLITE_OK
                && sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)
                    == SQLITE_OK;
            held.set_value(ok);
            if (ok)
                released.wait_for(hold);
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(handle);
        });
        m_held = heldNow.get();
    }
    ~DeskLock()
    {
        release();
        m_thread.join();
    }
    DeskLock(const DeskLock &) = delete;
    DeskLock &operator=(const DeskLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
    bool m_held = false;
    bool m_released = false;
};
