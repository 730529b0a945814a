#pragma once

// The two SPED modules, in this order.
enum class SpedModuleKind { IcmsIpi, Contribuicoes };
