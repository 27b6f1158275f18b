#pragma once
// A picture that covers its whole rectangle with its aspect kept, showing the middle part of
// the picture that fits (track cards, the daily theme strip). It crops the picture itself,
// so it needs no clipping parent.
#include "ui/kit/picture.h"

namespace tarvenza {

class CoverPicture : public Picture {
public:
    explicit CoverPicture(TexturePtr texture = nullptr);

    // The part of the picture drawn, in picture pixels; empty without a picture.
    Rect shown_region() const;

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;
};

}  // namespace tarvenza
