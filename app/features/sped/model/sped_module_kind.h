#pragma once

#include <QString>

// The two SPED modules, in this order.
enum class SpedModuleKind { IcmsIpi, Contribuicoes };

// The path segment naming the module in the service's paths.
QString spedModuleKey(SpedModuleKind kind);
SpedModuleKind otherSpedModule(SpedModuleKind kind);

// The screen's title and the line under it.
QString spedModuleTitle(SpedModuleKind kind);
QString spedModuleSubtitle(SpedModuleKind kind);

// The module's page of the government SPED portal, after the portal's address.
QString spedPortalPagePath(SpedModuleKind kind);
