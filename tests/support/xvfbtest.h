#pragma once

// A Qt Test program that runs on an X server of its own (Xvfb): a real window system,
// with a real clipboard and window names as the desktop reads them, which the
// offscreen platform does not have. Where no Xvfb program is installed the program
// runs offscreen and every test that needs the server skips.
//
//     VELONIX_XVFB_TEST_MAIN(tst_Desktop)
//     ...
//     void tst_Desktop::something() { VELONIX_REQUIRE_XVFB(); ... }

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfbtest {

// The Xvfb program from PATH, or empty.
inline std::string findXvfb()
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// One X server for the whole program, on a display number it picks itself, with one
// screen of the size given ("1024x768x24").
class Server
{
public:
    explicit Server(const char *screen = "1280x1024x24")
    {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) {
            m_problem = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_problem = "no pipe for Xvfb";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            // The server goes with the test program, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen,
                  "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            m_problem = "Xvfb could not be started";
            return;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p { fds[0], POLLIN, 0 };
        while (poll(&p, 1, 15000) > 0) {
            char c;
            const ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            m_problem = "Xvfb did not start";
            stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_running = true;
    }

    ~Server() { stop(); }

    bool running() const { return m_running; }
    const char *problem() const { return m_problem; }

private:
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        m_running = false;
    }

    pid_t m_pid = -1;
    bool m_running = false;
    const char *m_problem = "";
};

inline Server *&server()
{
    static Server *s = nullptr;
    return s;
}

inline bool running()
{
    return server() && server()->running()
        && QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window's name as the X server holds it (_NET_WM_NAME, what a desktop shows in
// the title bar and the task list).
inline QString windowName(const QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t *c = x11->connection();
    const QByteArray atomName("_NET_WM_NAME");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, uint16_t(atomName.size()), atomName.constData()), nullptr);
    if (!atom)
        return {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY,
                         0, 4096),
        nullptr);
    free(atom);
    if (!reply)
        return {};
    const QString name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

} // namespace xvfbtest

#define VELONIX_REQUIRE_XVFB()                                                                     \
    do {                                                                                           \
        if (!xvfbtest::running())                                                                  \
            QSKIP(xvfbtest::server() ? xvfbtest::server()->problem() : "no X server");             \
    } while (false)

#define VELONIX_XVFB_TEST_MAIN(TestObject) VELONIX_XVFB_TEST_MAIN_ON(TestObject, "1280x1024x24")

#define VELONIX_XVFB_TEST_MAIN_ON(TestObject, screen)                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        xvfbtest::Server server(screen);                                                           \
        xvfbtest::server() = &server;                                                              \
        qputenv("QT_QPA_PLATFORM", server.running() ? "xcb" : "offscreen");                       \
        int result;                                                                                \
        {                                                                                          \
            QApplication app(argc, argv);                                                          \
            TestObject tc;                                                                         \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            result = QTest::qExec(&tc, argc, argv);                                                \
        }                                                                                          \
        xvfbtest::server() = nullptr;                                                              \
        return result;                                                                             \
    }
