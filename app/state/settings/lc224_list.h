#pragma once

// The two NCM list fields of the LC 224 card.
enum class Lc224List { Inclusion, Exception };
