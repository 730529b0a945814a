#include "blocks.hpp"
#include "danfe/draw.hpp"

namespace danfe {

void draw_item_table(Canvas& canvas, const std::vector<DanfeItem>&) {
  draw_title_strip(canvas, 17.45f, "DADOS DOS PRODUTOS / SERVIÇOS");
  draw_box(canvas, 0.25f, 17.87f, 20.57f, 6.77f);
}

}  // namespace danfe
