// A data source that includes a widget through Qt's own folder: the floor check refuses it.
#include <QtWidgets/QWidget>
