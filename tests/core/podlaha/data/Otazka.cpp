// A data source that asks a question: the floor check refuses it.
#include "helpers/Prompt.h"
