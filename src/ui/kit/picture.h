#pragma once
// A picture scaled to fit its rectangle with its aspect kept, centred in it (icons, the logo,
// flags, coins). A control without a picture draws nothing and still takes its room, so a
// missing icon leaves a gap rather than a failure.
#include <memory>

#include "platform/base/color.h"
#include "ui/kit/control.h"

namespace tarvenza {

class Texture;

class Picture : public Control {
public:
    using TexturePtr = std::shared_ptr<const Texture>;

    explicit Picture(TexturePtr texture = nullptr);

    const TexturePtr& texture() const { return texture_; }
    void set_texture(TexturePtr texture) { texture_ = std::move(texture); }
    // Multiplies the picture (a tinted icon, a locked card in grey).
    Color modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }

    // The drawn size inside the rectangle: as large as fits, aspect kept; zero without a
    // picture.
    Vec2 fitted_size() const;

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    TexturePtr texture_;
    Color modulate_ = Color::white();
};

}  // namespace tarvenza
