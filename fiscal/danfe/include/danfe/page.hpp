#pragma once

#include <string>
#include <variant>

#include "danfe/canvas.hpp"
#include "danfe/model.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

using Drawn = std::monostate;

// Draws every block of the page onto `canvas`, top to bottom. Fails only on the access key.
fiscal::Result<Drawn, std::string> draw_danfe_blocks(const DanfeModel& model, Canvas& canvas);

// The model as the bytes of a one-page A4 PDF, or the error text of the drawing.
fiscal::Result<std::string, std::string> draw_danfe_page(const DanfeModel& model);

}  // namespace danfe
