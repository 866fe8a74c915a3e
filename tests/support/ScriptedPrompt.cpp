#include "ScriptedPrompt.h"
#include <QCursor>
#include <QGuiApplication>
#include <QTest>

enum { MsgStep, TextStep, PrintStep };

ScriptedPrompt::ScriptedPrompt() { Prompt::setProvider(this); }
ScriptedPrompt::~ScriptedPrompt()
{
    Prompt::setProvider(nullptr);
    if (m_allowUnscripted || unexpected.isEmpty())
        return;
    QStringList seen;
    for (const auto &r : unexpected)
        seen << r.text;
    QTest::qFail(qPrintable("Unscripted prompt: " + seen.join(" | ")), __FILE__, __LINE__);
}

ScriptedPrompt &ScriptedPrompt::answer(int button)
{
    m_script.enqueue({MsgStep, button, {}, false, {}});
    return *this;
}

ScriptedPrompt &ScriptedPrompt::text(const QString &t)
{
    m_script.enqueue({TextStep, 0, t, false, {}});
    return *this;
}

ScriptedPrompt &ScriptedPrompt::cancelInput()
{
    m_script.enqueue({TextStep, 0, {}, true, {}});
    return *this;
}

ScriptedPrompt &ScriptedPrompt::printer(std::function<bool(QPrinter *)> f)
{
    m_script.enqueue({PrintStep, 0, {}, false, std::move(f)});
    return *this;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const auto &r : shown)
        out << r.text;
    return out;
}

bool ScriptedPrompt::take(int kind, const Prompt::Request &r, Step *out)
{
    shown.append(r);
    const QCursor *c = QGuiApplication::overrideCursor();
    pointers.append(c ? c->shape() : Qt::ArrowCursor);
    if (m_script.isEmpty() || m_script.head().kind != kind) {
        unexpected.append(r);
        return false;
    }
    *out = m_script.dequeue();
    return true;
}

int ScriptedPrompt::message(const Prompt::Request &r)
{
    Step s;
    if (!take(MsgStep, r, &s)) {
        switch (r.buttons) {
        case Prompt::OkOnly: return Prompt::Ok;
        case Prompt::YesNo: return Prompt::No;
        default: return Prompt::Cancel;
        }
    }
    return s.button;
}

QString ScriptedPrompt::input(const Prompt::Request &r, bool *ok)
{
    Step s;
    if (!take(TextStep, r, &s) || s.cancelled) {
        *ok = false;
        return {};
    }
    *ok = true;
    return s.text;
}

QString ScriptedPrompt::file(const Prompt::Request &r)
{
    Step s;
    if (!take(TextStep, r, &s) || s.cancelled)
        return {};
    return s.text;
}

bool ScriptedPrompt::printer(const Prompt::Request &r, QPrinter *p)
{
    Step s;
    if (!take(PrintStep, r, &s))
        return false;
    return s.print ? s.print(p) : false;
}
