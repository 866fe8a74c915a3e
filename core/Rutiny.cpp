#include "Rutiny.h"
#include "helpers/Clock.h"
#include "core/data/CteniPoli.h"
#include "helpers/Prompt.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The Qt key of a virtual key code, Qt::Key_unknown for codes no form sends.
static Qt::Key klavesa(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Qt::Key(vk);
    if (vk >= 112 && vk <= 123)
        return Qt::Key(Qt::Key_F1 + vk - 112);
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

// The text a key types, so that an edit field takes a sent letter as a typed one.
static QString textKlavesy(Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(mods & Qt::ShiftModifier ? key : key - 'A' + 'a'));
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(mods & Qt::ShiftModifier))
        return QString(QChar(key));
    switch (key) {
    case Qt::Key_Space: return " ";
    case Qt::Key_Tab: case Qt::Key_Backtab: return "\t";
    case Qt::Key_Return: return "\r";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Escape: return "\x1b";
    default: return {};
    }
}

void PosliKlavesu(int KeyCode, int ShiftState)
{
    Qt::Key key = klavesa(KeyCode & 0xFF);
    if (key == Qt::Key_unknown)
        return;
    int m = ShiftState / 256;
    Qt::KeyboardModifiers mods;
    if (m & ~3) {
        mods |= Qt::AltModifier;
        m -= 4;
    }
    if (m & ~1) {
        mods |= Qt::ControlModifier;
        m -= 2;
    }
    if (m != 0)
        mods |= Qt::ShiftModifier;
    // Qt names Shift+Tab Backtab; the widgets move the focus back on it.
    if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    // The event carries the wanted modifiers alone, so the keys the user holds neither
    // reach it nor need releasing and pressing again.
    const QString text = textKlavesy(key, mods);
    if (QWidget *w = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
    }
    // The key goes up wherever the focus went.
    if (QWidget *w = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(w, &release);
    }
}

void Pipni(int Frequency, int Duration)
{
    // The desktop has one warning sound; pitch and length are the system's.
    Q_UNUSED(Frequency)
    Q_UNUSED(Duration)
    Prompt::Beep();
}

int KontrolaUctu(const QString &Ucet)
{
    static const int vahy[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const QString u = Ucet.trimmed();
    if (u.isEmpty())
        return 2;
    int k = 1;
    int soucet = 0;
    for (qsizetype i = u.size() - 1; i >= 0; --i) {
        const QChar c = u.at(i);
        if (c == '-')
            continue;
        if (c < '0' || c > '9')
            return 4;
        if (k == 11)
            return 1;
        soucet += (c.unicode() - '0') * vahy[k - 1];
        ++k;
    }
    return soucet % 11 != 0 ? 8 : 0;
}

int RokZCislice(int Cislice)
{
    const int rok = Clock::today().year();
    const int desetileti = rok - rok % 10;
    if (rok % 10 >= Cislice - 1)
        return desetileti + Cislice;
    return desetileti - 10 + Cislice;
}

// The whole number at the start of a text, blanks skipped; 0 when there is none.
static int celeCislo(const QString &text)
{
    const QString t = QString(text).remove(' ');
    qsizetype i = 0;
    bool zaporne = false;
    if (i < t.size() && (t.at(i) == '-' || t.at(i) == '+'))
        zaporne = t.at(i++) == '-';
    int n = 0;
    for (; i < t.size() && t.at(i) >= '0' && t.at(i) <= '9' && n < 100000; ++i)
        n = n * 10 + (t.at(i).unicode() - '0');
    return zaporne ? -n : n;
}

int VerzeMajor(const QString &Verze)
{
    const qsizetype p = Verze.indexOf('.');
    if (p < 1)
        return -1;
    return celeCislo(Verze.left(p));
}

int VerzeMinor(const QString &Verze)
{
    const qsizetype p = Verze.indexOf('.');
    if (p < 1)
        return -1;
    const qsizetype q = Verze.indexOf('.', p + 1);
    if (q < p + 2)
        return -1;
    return celeCislo(Verze.mid(p + 1, q - p - 1));
}

QString DalsiSlovo(const QString &Text, const QString &Oddelovac, int &Pocet)
{
    // One sequence of calls at a time for the whole program.
    static QString text;
    static QString oddelovac;
    static qsizetype pozice = 0; // 0-based

    if (!Text.isEmpty()) {
        text = Text;
        oddelovac = Oddelovac;
        pozice = 0;
    } else if (Pocet > 0) {
        pozice = 0;
    } else {
        Pocet = 1;
    }

    QString slovo;
    while (Pocet > 0) {
        const qsizetype p = oddelovac.isEmpty() ? -1 : text.indexOf(oddelovac, pozice);
        if (p >= 0) {
            slovo = p == pozice ? QString(" ") : text.mid(pozice, p - pozice);
            pozice = p + oddelovac.size();
            --Pocet;
        } else {
            slovo = Pocet == 1 ? text.mid(pozice) : QString();
            if (Pocet == 1)
                pozice = text.size() + 1;
            break;
        }
    }
    return slovo;
}

QString DoplnDatum(const QString &Text)
{
    const std::optional<QDate> d = DatumPole(Text);
    return d ? TextData(*d) : Text;
}

QString PocetZnaku(int Pocet)
{
    const char *tvar = Pocet == 1 ? "znak" : Pocet >= 2 && Pocet <= 4 ? "znaky" : "znaků";
    return QString::number(Pocet) + ' ' + QString::fromUtf8(tvar);
}
