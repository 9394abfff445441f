#include "bodies/user_libraries.h"

#include <algorithm>

#include "base/units.h"
#include "bodies/coupled/body_storage.h"

namespace tendra {

void OPEN_USER_LIBS(int LTERM, int LPRINT, int& IERR) {
  StorageItems& items = stor_items();
  std::fill(items.STOR_ITEM_HANDLE.begin(), items.STOR_ITEM_HANDLE.end(), 0);
  std::fill(items.STOR_ITEM_HANDLE2.begin(), items.STOR_ITEM_HANDLE2.end(), 0);
  std::fill(items.STOR_ITEM_INFO.begin(), items.STOR_ITEM_INFO.end(), 0);
  const bool asked = std::any_of(items.STOR_ITEM_NAME.begin(), items.STOR_ITEM_NAME.end(),
                                 [](const std::string& n) {
                                   return n.find_first_not_of(' ') != std::string::npos;
                                 });
  if (!asked) return;
  for (const int unit : {LPRINT, LTERM}) {
    unit_write(unit, "");
    unit_write(unit, "OPEN_USER_LIBS: user routine libraries not available yet");
  }
  IERR = -1;
}

}  // namespace tendra
