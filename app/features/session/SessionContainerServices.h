#pragma once

#include "features/auth/SignInServices.h"
#include "features/session/OwnerPinServices.h"
#include "features/session/SessionAccessGate.h"

namespace varnoq {

class Container;

// The sign-in, owner-PIN and access-gate services over the application's
// container. Each value is looked up when it is used; the container must
// outlive every call.

// Session API and token store of the container; a stored owner token makes
// the account and AI-status values fetch again.
SignInServices signInServicesOf(Container& container);
// The above, the active store's data access and a sync round soon after
// an owner PIN is saved.
OwnerPinServices ownerPinServicesOf(Container& container);
// Demo mode, the signed-in person and the cashiers' permissions, read when
// a gate runs.
SessionAccessGate::Inputs accessGateInputsOf(Container& container);

} // namespace varnoq
