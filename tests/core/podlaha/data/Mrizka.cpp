// A data source that includes the grid: the floor check refuses it.
#include "gridcontrol/KelvorEdit.h"
