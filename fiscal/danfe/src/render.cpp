/*
 * Makes a DANFE PDF from NF-e XML by parsing it into a model and drawing that; a parse error is
 * passed on and nothing is drawn.
 */
#include "danfe/render.hpp"

#include "danfe/nfe_reader.hpp"
#include "danfe/page.hpp"

namespace danfe {

fiscal::Result<std::string, std::string> render_danfe_pdf(TerminatedText xml) {
  auto model = parse_nfe_for_danfe(xml);
  if (!model) return fiscal::err(model.error());
  return draw_danfe_page(model.value());
}

}  // namespace danfe
