#pragma once

#include "app/api/endpoint.h"

// The update server: one document, the manifest, whose whole address is the service's URL.
namespace update_api {

inline constexpr Endpoint kManifest{"GET", u"", Dur::TimeoutUpdateManifest, Lane::Long};

}  // namespace update_api
