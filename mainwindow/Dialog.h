#pragma once
#include <QDialog>

// The base of the record editors and other forms that are modal dialogs. It reads the form
// once, when it is first shown (Form_Load); a form that could not be read closes again at
// once, without the question. Esc, Konec and the window's close button come to reject(),
// which asks about unsaved changes (Zmeneno) and keeps the form open on "Ne"; every way out
// ends in done(), which gives back the lock the form was opened under (UvolniZamek).
class Dialog : public QDialog
{
    Q_OBJECT
public:
    // Whether there are changes that closing would lose.
    virtual bool Zmeneno() const { return false; }

public slots:
    void reject() override;
    void done(int r) override;

protected:
    explicit Dialog(QWidget *parent = nullptr);

    // Reads the form's data; false when it could not (the form has said why).
    virtual bool Form_Load() { return true; }
    // Gives back the lock the form holds; done() calls it once the form closes.
    virtual void UvolniZamek() {}

    void showEvent(QShowEvent *e) override;

private:
    enum class Nacteni { Ne, Ano, Chyba };
    Nacteni m_nacteni = Nacteni::Ne;
};
