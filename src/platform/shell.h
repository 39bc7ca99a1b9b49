#pragma once

#include <QString>
#include <QStringList>

namespace velonix {

// The operating system's shell as the windows use it: open a web page in the default
// browser, start a program without waiting for it. Tests install a ShellRecorder.
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens only http and https addresses; returns false (and opens nothing) for any other.
    static bool openWebPage(const QString &address);
    // Starts a program detached, with no shell in between. False when it did not start.
    static bool startDetached(const QString &program, const QStringList &arguments = {});

    static bool isWebAddress(const QString &address);
    static void install(Shell *impl);

protected:
    virtual bool doOpenUrl(const QString &address) = 0;
    virtual bool doStart(const QString &program, const QStringList &arguments) = 0;

private:
    static Shell *current();
};

// Test double: records what would have been opened or started.
class ShellRecorder : public Shell
{
public:
    ShellRecorder();
    ~ShellRecorder() override;

    QStringList opened;
    QStringList started;
    bool startSucceeds = true;

protected:
    bool doOpenUrl(const QString &address) override;
    bool doStart(const QString &program, const QStringList &arguments) override;
};

} // namespace velonix
