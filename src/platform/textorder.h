#pragma once

#include <QCollatorSortKey>
#include <QString>

namespace velonix {

// The one order of text in the program, used by the data layer's queries and by the
// report renderer alike: equal when equal ignoring letter case (accented letters too;
// accents stay significant), otherwise Portuguese dictionary order ignoring case.
int compareText(const QString &a, const QString &b);

// The same order with the folding and the collation key made once per text, for
// sorting many rows.
class TextKey
{
public:
    explicit TextKey(const QString &text);
    int compare(const TextKey &other) const;

private:
    QString m_folded;
    QCollatorSortKey m_key;
};

} // namespace velonix
