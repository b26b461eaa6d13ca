// Registration of the records folder's scripts.

#include "records/register_records_scripts.h"

#include "records/RecordKeeper.h"
#include "records/RecordsScreen.h"

namespace hw {

void register_records_scripts(ScriptRegistry& registry) {
    registry.add<RecordKeeper>("RecordKeeper");
    registry.add<RecordsScreen>("RecordsScreen");
}

}  // namespace hw
