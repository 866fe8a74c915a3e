#pragma once
#include <QComboBox>

// A list of lettered items ("Z  -  Faktura za zboží"): closed it shows the letter alone, its
// popup the whole items, at least `sirkaSeznamu` pixels wide.
class SeznamPismen : public QComboBox
{
public:
    SeznamPismen(const QStringList &polozky, int sirkaSeznamu, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};
