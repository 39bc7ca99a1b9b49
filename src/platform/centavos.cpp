#include "centavos.h"

using namespace Qt::StringLiterals;

namespace velonix {

QString formatCentavos(qint64 centavos)
{
    const bool negative = centavos < 0;
    // Work on the magnitude as unsigned so that the smallest qint64 has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(centavos) : quint64(centavos);
    QString reais = QString::number(magnitude / 100);
    for (qsizetype i = reais.size() - 3; i > 0; i -= 3)
        reais.insert(i, u'.');
    const quint64 cents = magnitude % 100;
    return (negative ? u"-"_s : QString()) + reais + u','
        + QString::number(cents).rightJustified(2, u'0');
}

} // namespace velonix
