/*
 * Opens web pages and starts programs through static methods that forward to one active
 * implementation, the desktop's or the one last installed, after openWebPage has turned away
 * whatever isWebAddress does not accept.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

class DesktopShell : public Shell
{
protected:
    bool doOpenUrl(const QString &address) override
    {
        return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    }
    bool doStart(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// Not owned; null stands for the desktop. ShellRecorder takes itself out in its destructor.
Shell *g_impl = nullptr;

} // namespace

Shell *Shell::current()
{
    static DesktopShell desktop;
    return g_impl ? g_impl : &desktop;
}

void Shell::install(Shell *impl)
{
    g_impl = impl;
}

bool Shell::isWebAddress(const QString &address)
{
    // Strict parsing refuses a malformed address instead of repairing it. Text without a scheme
    // fails the test below, and so does a scheme with no host after it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

bool Shell::openWebPage(const QString &address)
{
    if (!isWebAddress(address))
        return false;
    return current()->doOpenUrl(address.trimmed());
}

bool Shell::startDetached(const QString &program, const QStringList &arguments)
{
    return current()->doStart(program, arguments);
}

ShellRecorder::ShellRecorder()
{
    Shell::install(this);
}

ShellRecorder::~ShellRecorder()
{
    Shell::install(nullptr);
}

bool ShellRecorder::doOpenUrl(const QString &address)
{
    opened << address;
    return true;
}

bool ShellRecorder::doStart(const QString &program, const QStringList &arguments)
{
    started << (arguments.isEmpty() ? program : program + u' ' + arguments.join(u' '));
    return startSucceeds;
}

} // namespace velonix
