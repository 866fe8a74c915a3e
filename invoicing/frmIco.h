#pragma once
#include "VyberZeSeznamu.h"

// The company picker: the companies register by name, shown below the customer's IČO of
// the form that opens it. One instance for the whole run.
class frmIco : public VyberZeSeznamu
{
    Q_OBJECT
public:
    static frmIco &Instance();
    // The form that opens the picker; it holds the field txtIcoOdb the list is placed by.
    void setSource(QWidget *Source) { m_source = Source; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    frmIco();
    QWidget *m_source = nullptr;
};
