#include "MezPsani.h"
#include <QLineEdit>
#include <QValidator>

int PocetZnaku(const QString &Text)
{
    int n = 0;
    for (qsizetype i = 0; i < Text.size(); ++i, ++n)
        if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

namespace {

// The box's setText clears its undo history, so an unmodified box is being set by the
// program: that text is taken whole and becomes what the clerk may keep. An edit that
// makes the text longer than both the limit and the text before it loses the characters
// it added beyond them, those just before the caret.
class Mez : public QValidator
{
public:
    Mez(QLineEdit *Box, int Znaku)
        : QValidator(Box), m_box(Box), m_znaku(Znaku), m_pred(PocetZnaku(Box->text()))
    {
    }

    State validate(QString &Text, int &Pozice) const override
    {
        int n = PocetZnaku(Text);
        if (m_box->isModified()) {
            const int dovoleno = std::max(m_znaku, m_pred);
            while (n > dovoleno && Pozice > 0) {
                const bool par = Pozice > 1 && Text.at(Pozice - 1).isLowSurrogate() &&
                                 Text.at(Pozice - 2).isHighSurrogate();
                const int k = par ? 2 : 1;
                Text.remove(Pozice - k, k);
                Pozice -= k;
                --n;
            }
        }
        m_pred = n;
        return Acceptable;
    }

private:
    QLineEdit *m_box;
    int m_znaku;
    mutable int m_pred;
};

} // namespace

void MezPsani(QLineEdit *Box, int Znaku)
{
    Box->setMaxLength(32767);
    delete dynamic_cast<const Mez *>(Box->validator());
    Box->setValidator(Znaku > 0 ? new Mez(Box, Znaku) : nullptr);
}

QString BezMezer(const QString &Text)
{
    qsizetype a = 0, b = Text.size();
    while (a < b && Text.at(a) == u' ')
        ++a;
    while (b > a && Text.at(b - 1) == u' ')
        --b;
    return Text.mid(a, b - a);
}
