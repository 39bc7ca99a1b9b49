#include "textorder.h"

#include <QCollator>
#include <QLocale>

namespace velonix {

namespace {

    const QCollator &portugueseCollator()
    {
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator;
    }

    // The collator may call two different texts equal (ignorable characters); keep
    // them apart so that equality stays "equal ignoring case" only.
    int tieBreak(const QString &fa, const QString &fb) { return fa < fb ? -1 : 1; }

} // namespace

int compareText(const QString &a, const QString &b)
{
    const QString fa = a.toCaseFolded();
    const QString fb = b.toCaseFolded();
    if (fa == fb)
        return 0;
    const int c = portugueseCollator().compare(fa, fb);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return tieBreak(fa, fb);
}

TextKey::TextKey(const QString &text)
    : m_folded(text.toCaseFolded())
    , m_key(portugueseCollator().sortKey(m_folded))
{
}

int TextKey::compare(const TextKey &other) const
{
    if (m_folded == other.m_folded)
        return 0;
    const int c = m_key.compare(other.m_key);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return tieBreak(m_folded, other.m_folded);
}

} // namespace velonix
