#include "centavos.h"

namespace velonix {

// Written straight into one string, right to left: long lists format a money column
// for every row, and building the text piece by piece cost several strings each.
QString formatCentavos(qint64 centavos)
{
    const bool negative = centavos < 0;
    // Work on the magnitude as unsigned so that the smallest qint64 has one too.
    quint64 magnitude = negative ? quint64(0) - quint64(centavos) : quint64(centavos);
    // 20 digits, 6 thousands points, the comma and the sign.
    char16_t buffer[28];
    char16_t *out = buffer + sizeof buffer / sizeof *buffer;
    for (int i = 0; i < 2; ++i) {
        *--out = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    *--out = u',';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--out = u'.';
        *--out = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (negative)
        *--out = u'-';
    return QString(reinterpret_cast<const QChar *>(out),
                   qsizetype(buffer + sizeof buffer / sizeof *buffer - out));
}

} // namespace velonix
