/*
 * Puts questions and messages to the user through one replaceable provider. The free functions
 * fill a Request, lift the hourglass through Sipka and pass the request to whatever provider()
 * returns; without an installed one that is QtProvider, which shows real dialogs. The installed
 * provider and the beep count are globals shared by all callers. The dialogs need a running
 * QApplication and its GUI thread. The two functions at the end build their fixed messages on
 * MsgBox.
 */
#include "Prompt.h"
#include "Chyby.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace Prompt {

namespace {

class QtProvider : public Provider
{
public:
    int message(const Request &r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        // A message may quote a stored text: it is shown as it is, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(r.text);
        switch (r.icon) {
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Question: box.setIcon(QMessageBox::Question); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        // Pairs a Qt button with its number in Answer. The one list adds the buttons, finds the
        // default and translates the click back, so a new set needs only its line in the switch.
        struct B { QMessageBox::StandardButton b; int answer; };
        QList<B> list;
        switch (r.buttons) {
        case OkCancel: list = {{QMessageBox::Ok, Ok}, {QMessageBox::Cancel, Cancel}}; break;
        case AbortRetryIgnore: list = {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}}; break;
        case YesNoCancel: list = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}}; break;
        case YesNo: list = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}}; break;
        case RetryCancel: list = {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}}; break;
        // Also catches a number outside Buttons, since MsgBox casts its int unchecked.
        default: list = {{QMessageBox::Ok, Ok}}; break;
        }
        for (const B &b : list)
            box.addButton(b.b);
        // The request counts buttons from 1, the list from 0. A number out of range is pulled to
        // the nearest button: with Yes and No, 2 gives No and so does 5, while 0 gives Yes.
        const int def = qBound(0, r.defaultButton - 1, int(list.size()) - 1);
        box.setDefaultButton(list.at(def).b);
        box.exec();
        // With no button clicked this is NoButton, which matches no pair, and the loops below
        // decide.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const B &b : list)
            if (b.b == clicked)
                return b.answer;
        // Closed without a button: the cancelling answer where there is one.
        for (const B &b : list)
            if (b.answer == Cancel || b.answer == No)
                return b.answer;
        // Left for the sets with neither Cancel nor No: Ok for the lone button, Ignore for Abort,
        // Retry, Ignore.
        return list.last().answer;
    }

    QString input(const Request &r, bool *ok) override
    {
        return QInputDialog::getText(QApplication::activeWindow(), r.title, r.text, QLineEdit::Normal, r.defaultText, ok);
    }

    QString file(const Request &r) override
    {
        QWidget *parent = QApplication::activeWindow();
        // defaultText is where the dialog starts. The default branch serves KindOpenFile.
        switch (r.kind) {
        case KindSaveFile: return QFileDialog::getSaveFileName(parent, r.title, r.defaultText, r.filter);
        case KindFolder: return QFileDialog::getExistingDirectory(parent, r.title, r.defaultText);
        default: return QFileDialog::getOpenFileName(parent, r.title, r.defaultText, r.filter);
        }
    }

    bool printer(const Request &r, QPrinter *printer) override
    {
        // The dialog works on the caller's own printer, which already carries the proposed range;
        // fromPage and toPage of the request are therefore not read here.
        QPrintDialog dlg(printer, QApplication::activeWindow());
        if (!r.title.isEmpty())
            dlg.setWindowTitle(r.title);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        if (r.maxPage > 0)
            dlg.setMinMax(r.minPage, r.maxPage);
        return dlg.exec() == QDialog::Accepted;
    }
};

QtProvider g_qt;
// Not owned and never deleted here: whoever installs a provider keeps it alive until another, or
// nullptr, is set.
Provider *g_provider = nullptr;
int g_beeps = 0;

QString titleOr(const QString &t)
{
    return t.isEmpty() ? QString::fromUtf8(AppTitle) : t;
}

// The user is never asked under the hourglass: while the work that set it waits for an answer,
// the pointer is the arrow, and the hourglass comes back with the work.
class Sipka
{
public:
    // Qt stacks override cursors. Whether one was set is remembered at the start, so that the
    // destructor takes off exactly the arrow put on here.
    Sipka() : m_nadHodinami(QApplication::overrideCursor() != nullptr)
    {
        if (m_nadHodinami)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~Sipka()
    {
        if (m_nadHodinami)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take the hourglass of the work with it.
    Sipka(const Sipka &) = delete;
    Sipka &operator=(const Sipka &) = delete;

private:
    bool m_nadHodinami;
};

} // namespace

void setProvider(Provider *p) { g_provider = p; }
Provider *provider() { return g_provider ? g_provider : &g_qt; }

int MsgBox(const QString &text, int buttons, int icon, const QString &title, int defaultButton)
{
    Request r;
    r.kind = KindMessage;
    r.text = text;
    r.title = titleOr(title);
    r.icon = Icon(icon);
    r.buttons = Buttons(buttons);
    r.defaultButton = defaultButton;
    // It must be a named object: a temporary would end with its own statement, before the box is
    // shown.
    const Sipka sipka;
    return provider()->message(r);
}

QString InputBox(const QString &text, const QString &title, const QString &defaultText, bool *ok)
{
    Request r;
    r.kind = KindInput;
    r.text = text;
    r.title = titleOr(title);
    r.defaultText = defaultText;
    // The provider gets a flag of our own, because the caller may pass no ok at all.
    bool accepted = false;
    const Sipka sipka;
    const QString s = provider()->input(r, &accepted);
    if (ok)
        *ok = accepted;
    // A cancelled box gives an empty text whatever the provider returned, so only ok tells it from
    // an empty entry.
    return accepted ? s : QString();
}

static QString askFile(Kind kind, const QString &title, const QString &folder, const QString &filter)
{
    Request r;
    r.kind = kind;
    r.title = titleOr(title);
    // The starting folder travels in defaultText.
    r.defaultText = folder;
    r.filter = filter;
    const Sipka sipka;
    return provider()->file(r);
}

QString GetOpenFile(const QString &title, const QString &folder, const QString &filter)
{
    return askFile(KindOpenFile, title, folder, filter);
}

QString GetSaveFile(const QString &title, const QString &folder, const QString &filter)
{
    return askFile(KindSaveFile, title, folder, filter);
}

QString GetFolder(const QString &title, const QString &folder)
{
    return askFile(KindFolder, title, folder, QString());
}

bool ChoosePrinter(QPrinter *printer, const QString &title, int MinPage, int MaxPage)
{
    Request r;
    r.kind = KindPrinter;
    // No titleOr here: an empty title leaves the print dialog its own caption.
    r.title = title;
    r.minPage = MinPage;
    r.maxPage = MaxPage;
    // Read from the printer, which must not be null, so that the request records the range
    // proposed.
    r.fromPage = printer->fromPage();
    r.toPage = printer->toPage();
    const Sipka sipka;
    return provider()->printer(r, printer);
}

void Beep()
{
    // Counted and sounded directly, without asking the provider.
    ++g_beeps;
    QApplication::beep();
}

int beepCount() { return g_beeps; }

} // namespace Prompt

bool ZahoditZmeny(const QString &Titulek)
{
    // Yes is the default button. Closing the real box without a choice answers No, so the changes
    // are kept.
    return Prompt::MsgBox("Provedené změny nebudou zapsány. Pokračovat?", Prompt::YesNo, Prompt::NoIcon, Titulek) ==
           Prompt::Yes;
}

void ChybaUkladani(const QString &Pricina, const QString &Titulek)
{
    // A save whose commit lost its answer may have been stored: it is told so alone.
    const bool nejiste = Pricina == QString::fromUtf8(Chyba::UlozeniNejiste);
    Prompt::MsgBox(nejiste ? Pricina : "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n" + Pricina,
                   Prompt::OkOnly, Prompt::Critical, Titulek);
}
