#pragma once
// An avatar's head framed in a square, drawn from the creator's portrait pictures: a portrait
// not made yet is drawn live once and kept for the frames after. The portrait stays the size
// it was laid out at (a bounce of its button does not make pictures of every passing size).
#include "look/portrait_cache.h"
#include "platform/io/json_util.h"
#include "ui/kit/control.h"

namespace tarvenza {

class PortraitView : public Control {
public:
    PortraitView(PortraitCache& cache, Json look);

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    PortraitCache* cache_;  // the creator's, which outlives its controls
    PortraitCache::Look look_;
};

}  // namespace tarvenza
