#pragma once
#include <QWidget>

class QLabel;

// The modeless wait window of long work (repair, conversion). The caller shows it, lets the
// event loop run once so that it is drawn, and changes its text between the phases.
class Hlaska : public QWidget
{
    Q_OBJECT
public:
    explicit Hlaska(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *lbl;
};
