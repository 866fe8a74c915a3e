/*
 * Remembers what the program put into the boxes of a form and which of them the clerk has edited
 * since, so that only edited values reach ZmenyRadku. Ukaz and Sleduj start the watching, signals
 * of the boxes set the marks, Zapis and Text read them, and Ulozeno makes the present state the
 * new starting point. The maps hold plain pointers that Ulozeno follows, so the boxes must still
 * exist when it is called.
 */
#include "PuvodniTexty.h"
#include "core/data/ZmenyRadku.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

void PuvodniTexty::Ukaz(QLineEdit *Box, const QString &Ulozeno, const QString &Zobrazeno, const QString &Sloupec)
{
    Box->setText(Zobrazeno);
    Sleduj(Box, Sloupec);
    // The shown text is read back from the box, which may have changed it, for instance by cutting
    // it to its maximum length.
    m_ulozene.insert(Box, {Ulozeno, Box->text()});
}

void PuvodniTexty::Sleduj(QWidget *Box, const QString &Sloupec)
{
    m_upravene.remove(Sloupec);
    m_upraveneBoxy.remove(Box);
    auto *c = qobject_cast<QComboBox *>(Box);
    if (c)
        m_volby.insert(c, c->currentText());
    // Watching a box again only changes its column; a second connection would report each edit
    // twice.
    if (m_sloupce.contains(Box)) {
        m_sloupce[Box] = Sloupec;
        return;
    }
    m_sloupce.insert(Box, Sloupec);
    const auto uprav = [this, Box] { Uprav(Box); };
    if (auto *t = qobject_cast<QLineEdit *>(Box))
        QObject::connect(t, &QLineEdit::textEdited, t, uprav);
    else if (auto *b = qobject_cast<QAbstractButton *>(Box))
        QObject::connect(b, &QAbstractButton::clicked, b, uprav);
    else if (c) {
        QObject::connect(c, &QComboBox::activated, c, [this, c] { zvoleno(c, true); });
        // This signal also comes when the program changes the entry; it can end an edit but never
        // start one.
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [this, c] { zvoleno(c, false); });
    }
}

// A list is edited while it shows another entry than when it was watched or saved, once the
// clerk chose it; the program putting that entry back (a refused pick) ends the edit.
void PuvodniTexty::zvoleno(const QComboBox *Box, bool Klerk)
{
    const bool jina = Box->currentText() != m_volby.value(Box);
    if (Klerk && jina) {
        Uprav(Box);
    } else if (!jina) {
        const QString sloupec = m_sloupce.value(Box);
        if (sloupec.isEmpty())
            m_upraveneBoxy.remove(Box);
        else
            m_upravene.remove(sloupec);
    }
}

bool PuvodniTexty::Upraveno(const QWidget *Box) const
{
    const auto i = m_sloupce.constFind(Box);
    // The mark belongs to the column, so boxes sharing a column share it; a box without a column
    // is marked by itself.
    return i != m_sloupce.cend() && (i->isEmpty() ? m_upraveneBoxy.contains(Box) : m_upravene.contains(*i));
}

void PuvodniTexty::Uprav(const QWidget *Box)
{
    if (const auto i = m_sloupce.constFind(Box); i != m_sloupce.cend()) {
        if (i->isEmpty())
            m_upraveneBoxy.insert(Box);
        else
            m_upravene.insert(*i);
    }
}

void PuvodniTexty::Zapis(ZmenyRadku &Zmeny, const QWidget *Box, const QVariant &Hodnota) const
{
    if (Upraveno(Box))
        Zmeny.Nastav(m_sloupce.value(Box), Hodnota);
}

QString PuvodniTexty::Text(const QLineEdit *Box) const
{
    const auto i = m_ulozene.constFind(Box);
    const QString text = Box->text();
    if (i == m_ulozene.cend())
        return text;
    // Without a column any difference from the shown text counts, even one made by the program. An
    // unchanged box gives back the stored text, so blanks trimmed only for showing are not lost.
    const bool zmenen = m_sloupce.value(Box).isEmpty() ? i->second != text : Upraveno(Box);
    return zmenen ? text : i->first;
}

void PuvodniTexty::Ulozeno()
{
    // Must come before the marks are cleared, since Text asks Upraveno whether to take the box's
    // text or the stored one.
    for (auto i = m_ulozene.begin(); i != m_ulozene.end(); ++i)
        i.value() = {Text(i.key()), i.key()->text()};
    for (auto i = m_volby.begin(); i != m_volby.end(); ++i)
        i.value() = i.key()->currentText();
    m_upravene.clear();
    m_upraveneBoxy.clear();
}
