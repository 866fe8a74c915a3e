#pragma once
#include <QString>
#include <QStringList>
#include "VexExport.h"

class QPrinter;
class QWidget;

// Every message box, input box, file and printer dialog goes through here. The program
// shows real Qt dialogs; tests install a provider that answers from a script.
namespace Prompt {

enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
// Answers, numbered as the message box of the old program numbered them.
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum Kind { KindMessage, KindInput, KindOpenFile, KindSaveFile, KindPrinter, KindFolder };

// One prompt as it was asked: tests read these back.
struct Request
{
    Kind kind = KindMessage;
    QString text;
    QString title;
    Icon icon = NoIcon;
    Buttons buttons = OkOnly;
    int defaultButton = 1;       // 1, 2 or 3: which button is the default
    QString defaultText;         // input box default, or the file dialog's folder
    QString filter;              // file dialog filter
    int minPage = 0;             // printer dialog: the pages that may be chosen (0: no limits)
    int maxPage = 0;
    int fromPage = 0;            // printer dialog: the range proposed
    int toPage = 0;
};

class VEXEDIT_EXPORT Provider
{
public:
    virtual ~Provider() = default;
    virtual int message(const Request &r) = 0;
    // Returns the typed text; ok is false when the user cancelled.
    virtual QString input(const Request &r, bool *ok) = 0;
    // A chosen path, or empty when cancelled.
    virtual QString file(const Request &r) = 0;
    // Lets the user choose the printer and the page range; false when cancelled.
    virtual bool printer(const Request &r, QPrinter *printer) = 0;
};

// The application title that boxes without one of their own carry.
inline const char *AppTitle = "Kelvor CK";

VEXEDIT_EXPORT void setProvider(Provider *p);   // nullptr restores the real dialogs
VEXEDIT_EXPORT Provider *provider();

VEXEDIT_EXPORT int MsgBox(const QString &text, int buttons = OkOnly, int icon = NoIcon,
                          const QString &title = QString(), int defaultButton = 1);
VEXEDIT_EXPORT QString InputBox(const QString &text, const QString &title = QString(),
                                const QString &defaultText = QString(), bool *ok = nullptr);
VEXEDIT_EXPORT QString GetOpenFile(const QString &title, const QString &folder, const QString &filter);
VEXEDIT_EXPORT QString GetSaveFile(const QString &title, const QString &folder, const QString &filter);
VEXEDIT_EXPORT QString GetFolder(const QString &title, const QString &folder);
// The printer's range is proposed; with MaxPage above 0 the pages that may be chosen are
// MinPage to MaxPage. No selection can be printed.
VEXEDIT_EXPORT bool ChoosePrinter(QPrinter *printer, const QString &title = QString(), int MinPage = 0,
                                  int MaxPage = 0);

// The warning beep.
VEXEDIT_EXPORT void Beep();
VEXEDIT_EXPORT int beepCount();

} // namespace Prompt

// Leaving unsaved changes: "Provedené změny nebudou zapsány. Pokračovat?" (Yes/No, the form's
// caption as title). True when the user goes on. Here, beside the prompts, so that the grid's
// own dialogs ask it in the same words.
VEXEDIT_EXPORT bool ZahoditZmeny(const QString &Titulek);

// A save that wrote nothing: "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy." with
// the cause on the next line (critical, the form's caption as title); a save that may have been
// stored (Chyba::UlozeniNejiste) is told by that sentence alone. Here for the same reason.
VEXEDIT_EXPORT void ChybaUkladani(const QString &Pricina, const QString &Titulek);
