#pragma once
#include <QList>
#include <QQueue>
#include <QVariant>
#include <functional>
#include "helpers/Prompt.h"

// Answers prompts from a script, in order, and records each prompt that was shown.
// An unscripted prompt is recorded in `unexpected` and answered as cancelled; it fails the
// running test when the prompt is destroyed, unless the test said it lets prompts come freely.
class ScriptedPrompt : public Prompt::Provider
{
public:
    ScriptedPrompt();   // installs itself
    ~ScriptedPrompt() override; // fails on unscripted prompts and restores the real dialogs

    // For a test that reads `shown` or `unexpected` itself instead of scripting every prompt.
    ScriptedPrompt &allowUnscripted() { m_allowUnscripted = true; return *this; }

    // A message box answer (Prompt::Yes, Prompt::Ok, ...).
    ScriptedPrompt &answer(int button);
    // An input box or file dialog answer; an input box is cancelled by cancelInput().
    ScriptedPrompt &text(const QString &t);
    ScriptedPrompt &cancelInput();
    // A printer dialog: the printer is set up by the callback; false cancels.
    ScriptedPrompt &printer(std::function<bool(QPrinter *)> f);

    QList<Prompt::Request> shown;
    // The pointer over each prompt shown: the override cursor's, else the arrow.
    QList<Qt::CursorShape> pointers;
    QList<Prompt::Request> unexpected;
    int pending() const { return int(m_script.size()); }
    // The texts of the prompts shown, in order.
    QStringList texts() const;
    // Starts the record and the script afresh; unscripted prompts so far still count.
    void clear() { shown.clear(); pointers.clear(); m_script.clear(); }

    int message(const Prompt::Request &r) override;
    QString input(const Prompt::Request &r, bool *ok) override;
    QString file(const Prompt::Request &r) override;
    bool printer(const Prompt::Request &r, QPrinter *p) override;

private:
    struct Step { int kind; int button = 0; QString text; bool cancelled = false; std::function<bool(QPrinter *)> print; };
    bool take(int kind, const Prompt::Request &r, Step *out);
    QQueue<Step> m_script;
    bool m_allowUnscripted = false;
};
