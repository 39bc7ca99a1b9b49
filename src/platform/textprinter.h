#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace velonix {

// The printer as a text device, for the order ticket: lines of text, each printed
// with the font set at that moment, raw printer commands, and the end of the
// document, which sends the job. The job goes either to the default printer as a
// drawn page, or as a raw byte stream to a ticket printer: a device file (or any
// file: tests) or a print queue handed to "lp -o raw", never through a shell. On a
// raw printer the text is encoded in the printer's code page and bold is the
// printer's emphasis command (ESC E n); the font name and size are the printer's own.
class TextPrinter
{
public:
    struct Output
    {
        enum class Kind { DefaultPrinter, Device, Queue };
        Kind kind = Kind::DefaultPrinter;
        QString target;                    // device or file path, or queue name
        QString codePage = QStringLiteral("CP860");

        // From the ticket-printer setting: empty is the default printer, a path
        // beginning with "/" a device or file, anything else a print queue.
        static Output fromSetting(const QString &printer, const QString &codePage);
    };

    TextPrinter(); // the default printer
    explicit TextPrinter(Output output);

    void setFontName(const QString &name) { m_fontName = name; }
    void setFontSize(double points) { m_fontSize = points; }
    void setBold(bool bold) { m_bold = bold; }

    // One line, ended by a line end (CR LF on a raw printer). Its control characters
    // print as blanks: only printRaw() sends the printer commands.
    void print(const QString &line = QString());
    // Bytes for a raw printer as they are (a paper cut: ESC "i"), in the emphasis set
    // at that moment; a drawn page has no use for them and leaves them out. A job that
    // ends bold turns it off at its end.
    void printRaw(const QByteArray &bytes);

    // Sends the document and starts a new one. A failure (no printer installed, a
    // device that cannot be written, a queue that refuses the job, an unknown code
    // page) is shown in a message box naming the printer; returns false then.
    bool endDoc(QWidget *parent = nullptr);

    // What a raw printer receives for the document so far. Throws ReportError for
    // a code page this program does not know.
    QByteArray rawStream() const;

    // The code pages a ticket printer may be set to.
    static QStringList codePages();
    // Text in a code page; characters it lacks become "?". Throws ReportError for
    // an unknown code page.
    static QByteArray encode(const QString &text, const QString &codePage);

private:
    struct Entry
    {
        QString text;
        QByteArray raw;
        bool isRaw = false;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
    };

    bool sendToDevice(QWidget *parent, const QByteArray &bytes);
    bool sendToQueue(QWidget *parent, const QByteArray &bytes);
    bool drawOnDefaultPrinter(QWidget *parent);

    Output m_output;
    QString m_fontName;
    double m_fontSize = 10;
    bool m_bold = false;
    QVector<Entry> m_entries;
};

} // namespace velonix
