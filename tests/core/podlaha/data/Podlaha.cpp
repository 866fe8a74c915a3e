// A data source on the floor: the check lets it pass.
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "contracts/data/DataSmlouvy.h"
#include <QSqlQuery>
