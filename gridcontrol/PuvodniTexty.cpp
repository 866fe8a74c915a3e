#include "PuvodniTexty.h"
#include <QLineEdit>

void PuvodniTexty::Ukaz(QLineEdit *Box, const QString &Ulozeno, const QString &Zobrazeno)
{
    Box->setText(Zobrazeno);
    m_pole.insert(Box, {Ulozeno, Box->text()});
}

QString PuvodniTexty::Text(const QLineEdit *Box) const
{
    const auto i = m_pole.constFind(Box);
    const QString text = Box->text();
    return i != m_pole.cend() && i->second == text ? i->first : text;
}

void PuvodniTexty::Ulozeno()
{
    for (auto i = m_pole.begin(); i != m_pole.end(); ++i)
        i.value() = {Text(i.key()), i.key()->text()};
}
