#pragma once

#include "data/db/PosDao.h"
#include "features/auth/SheetHost.h"
#include "features/auth/SignInServices.h"

#include <functional>

namespace varnoq {

// What the owner PIN sheets and the access gates need from the application;
// each value is looked up when it is used.
struct OwnerPinServices {
    SignInServices signIn;
    std::function<PosDao()> dao;
    // Asks the sync scheduler for a round soon.
    std::function<void()> triggerSync;
};

} // namespace varnoq
