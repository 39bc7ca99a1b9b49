/*
 * Collects a ticket as a list of entries and, at endDoc(), turns it into one job for the
 * configured output. print() and printRaw() only store an entry with the font and emphasis of that
 * moment; nothing reaches a printer before endDoc(). A device or queue gets the bytes built by
 * rawStream(), which encodes text through the code-page tables here, while the default printer
 * gets the same entries painted line by line. The senders report their own failures in a message
 * box and return false, and the entries are then dropped as after a success.
 */
#include "textprinter.h"

#include "messages.h"
#include "reportdefinition.h"
#include "reportoutput.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <array>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// The upper halves (0x80-0xFF) of the code pages ticket printers use; the lower
// half is ASCII in all of them.
constexpr std::array<char16_t, 128> kCp860 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,
    0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,
    0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Position i holds the character of byte 0x80 + i, as in the table above. encode() derives the
// byte from the position, so an entry moved or left out would shift all that follow it.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char kEsc = 0x1b;

// A text's control characters (C0, DEL, C1) as blanks: pasted into a name they would
// otherwise reach a raw printer as its commands (a cash-drawer pulse, a reset). The
// printer's commands are printRaw()'s alone.
QString printable(QString text)
{
    // Each control character becomes exactly one blank, so the text keeps its length and the
    // columns after it stay in place.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            c = u' ';
    }
    return text;
}

QByteArray emphasis(bool bold)
{
    // The length is given explicitly because the array has no terminator and its last byte is zero
    // when bold is turned off.
    const char command[] = { kEsc, 'E', char(bold ? 1 : 0) };
    return QByteArray(command, 3);
}

// An output made from an empty setting has no target, so messages need a word to show in its
// place.
QString printerName(const TextPrinter::Output &o)
{
    return o.target.isEmpty() ? u"padrão"_s : o.target;
}

} // namespace

TextPrinter::Output TextPrinter::Output::fromSetting(const QString &printer,
                                                     const QString &codePage)
{
    Output o;
    o.codePage = codePage;
    // Trimming comes first, so a setting of blanks alone counts as empty and blanks before a "/"
    // do not turn a device into a queue. The code page is stored unchecked; an unknown one shows
    // up only when encode() runs.
    const QString p = printer.trimmed();
    if (p.isEmpty())
        o.kind = Kind::DefaultPrinter;
    else if (p.startsWith(u'/'))
        o.kind = Kind::Device;
    else
        o.kind = Kind::Queue;
    o.target = p;
    return o;
}

TextPrinter::TextPrinter()
    : TextPrinter(Output())
{
}

TextPrinter::TextPrinter(Output output)
    : m_output(std::move(output))
{
}

void TextPrinter::print(const QString &line)
{
    // The entry copies the current font and emphasis, so a later setBold() or setFontSize()
    // affects only the lines added after it.
    m_entries.push_back({ line, {}, false, m_fontName, m_fontSize, m_bold });
}

void TextPrinter::printRaw(const QByteArray &bytes)
{
    m_entries.push_back({ {}, bytes, true, m_fontName, m_fontSize, m_bold });
}

QStringList TextPrinter::codePages()
{
    // These names must match the ones encode() compares with, and its error message lists them. A
    // new code page needs an entry here and a branch there.
    return { u"CP860"_s, u"CP850"_s, u"ISO-8859-1"_s };
}

QByteArray TextPrinter::encode(const QString &text, const QString &codePage)
{
    // A null table after these tests means ISO-8859-1, whose bytes equal the character codes; any
    // other name has thrown by then.
    const std::array<char16_t, 128> *table = nullptr;
    if (codePage.compare(u"CP860"_s, Qt::CaseInsensitive) == 0)
        table = &kCp860;
    else if (codePage.compare(u"CP850"_s, Qt::CaseInsensitive) == 0)
        table = &kCp850;
    else if (codePage.compare(u"ISO-8859-1"_s, Qt::CaseInsensitive) != 0)
        throw ReportError(u"A página de código %1 da impressora de cupons não é conhecida "
                          "(use %2)."_s.arg(codePage, codePages().join(u", "_s)));
    QByteArray out;
    out.reserve(text.size());
    // Walking whole code points rather than UTF-16 units makes a character outside the 16-bit
    // range one "?" instead of two.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (!table) {
            out += c <= 0xff ? char(c) : '?';
            continue;
        }
        const auto it = std::find(table->begin(), table->end(), char16_t(c));
        // Example: U+00E9 stands at position 2 of both tables and goes out as 0x82. The range test
        // is needed because the search used only the low 16 bits: a larger code point could match
        // a wrong entry.
        out += (c <= 0xffff && it != table->end()) ? char(0x80 + (it - table->begin())) : '?';
    }
    return out;
}

// Emphasis bytes are written only where the state changes. A plain line "A" followed by a bold "B"
// gives A CR LF, ESC E 1, B CR LF, and the closing ESC E 0.
QByteArray TextPrinter::rawStream() const
{
    QByteArray out;
    bool bold = false; // the printer's state at the start of a job
    for (const Entry &e : m_entries) {
        // A command goes out in the emphasis set when it was given, as a line does.
        if (e.bold != bold) {
            out += emphasis(e.bold);
            bold = e.bold;
        }
        if (e.isRaw) {
            out += e.raw;
            continue;
        }
        out += encode(printable(e.text), m_output.codePage);
        out += "\r\n";
    }
    // The printer is left as the job found it, for whatever prints next.
    if (bold)
        out += emphasis(false);
    return out;
}

bool TextPrinter::endDoc(QWidget *parent)
{
    bool ok = false;
    try {
        switch (m_output.kind) {
        case Output::Kind::DefaultPrinter:
            ok = drawOnDefaultPrinter(parent);
            break;
        case Output::Kind::Device:
            // The stream is built before the device is opened, so an unknown code page ends the
            // job with nothing sent.
            ok = sendToDevice(parent, rawStream());
            break;
        case Output::Kind::Queue:
            ok = sendToQueue(parent, rawStream());
            break;
        }
    } catch (const ReportError &e) {
        Messages::error(parent, e.userText());
    }
    // Runs after a failure too, so a failed ticket is not sent again with the next one; a retry
    // has to print its lines anew. Font and emphasis settings stay as they were.
    m_entries.clear();
    return ok;
}

bool TextPrinter::sendToDevice(QWidget *parent, const QByteArray &bytes)
{
    QFile device(m_output.target);
    // WriteOnly truncates a regular file, so such a target holds the last job only.
    if (!device.open(QIODevice::WriteOnly)) {
        Messages::error(parent, u"A impressora de cupons %1 não pode ser aberta: %2."_s.arg(
                                    m_output.target, device.errorString()));
        return false;
    }
    // QFile buffers its writes, so an error may appear only at the flush. Part of the ticket may
    // already be out when this fails.
    if (device.write(bytes) != bytes.size() || !device.flush()) {
        Messages::error(parent, u"O cupom não foi todo enviado à impressora %1: %2."_s.arg(
                                    m_output.target, device.errorString()));
        return false;
    }
    return true;
}

bool TextPrinter::sendToQueue(QWidget *parent, const QByteArray &bytes)
{
    QProcess lp;
    // The queue name is one argument of lp: no shell ever reads it.
    lp.start(u"lp"_s, { u"-d"_s, m_output.target, u"-o"_s, u"raw"_s });
    if (!lp.waitForStarted()) {
        Messages::error(parent, u"O comando lp não pôde ser iniciado para a impressora de "
                                "cupons %1: %2."_s.arg(m_output.target, lp.errorString()));
        return false;
    }
    lp.write(bytes);
    // lp reads the job from its standard input up to the end; without closing the channel it would
    // go on waiting for more.
    lp.closeWriteChannel();
    // Blocks the caller for up to 60 seconds. Success means that lp took the job and exited with
    // 0, not that the paper has been printed.
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit
        || lp.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        // Ends an lp still running after the timeout; its error text has been read by then.
        lp.kill();
        Messages::error(parent, u"A impressora de cupons %1 recusou o cupom%2"_s.arg(
                                    m_output.target, why.isEmpty() ? u"."_s : u": "_s + why));
        return false;
    }
    return true;
}

bool TextPrinter::drawOnDefaultPrinter(QWidget *parent)
{
    QPrinter printer;
    if (!Printers::useDefault(printer)) {
        Messages::info(parent, Printers::noPrinterText());
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::error(parent, u"A impressora %1 não pôde começar a impressão."_s.arg(
                                    printer.printerName().isEmpty() ? printerName(m_output)
                                                                    : printer.printerName()));
        return false;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    double y = 0;
    for (const Entry &e : m_entries) {
        if (e.isRaw)
            continue;
        QFont font(e.fontName);
        // Printer fonts such as "Draft" are not on this machine: a fixed-pitch face
        // keeps the ticket's columns.
        font.setStyleHint(QFont::TypeWriter);
        // A size of zero or less falls back to 10 points, since Qt does not accept such sizes.
        font.setPointSizeF(e.fontSize > 0 ? e.fontSize : 10);
        font.setBold(e.bold);
        painter.setFont(font);
        // Measured against the printer, so the height is in the same device pixels as the page
        // rectangle.
        const double height = QFontMetricsF(font, &printer).lineSpacing();
        // The test on y lets a line taller than the page be drawn at the top of a page instead of
        // leaving a blank one before it.
        if (y + height > page.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        const QString text = printable(e.text);
        painter.drawText(QRectF(0, y, page.width(), height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         text);
        y += height;
    }
    return painter.end();
}

} // namespace velonix
