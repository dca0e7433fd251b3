/*
 * Turns a scene into one frame. Render readies the GPU objects and frame_, shifts interpolated
 * objects, runs DrawCamera for each of the scene's cameras, restores the poses and submits the
 * overlay. DrawCamera has Gather fill items_ with the visible drawables in drawing order, lets
 * each write into list_ and passes that to Submit, which counts and uploads it. A graded camera
 * takes a detour through post_. The working lists are members so that their memory is reused from
 * frame to frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"

namespace fl {

// The GL objects that draw lists are submitted with. Construction only stores shader sources, so
// this can exist before a context does; Ensure makes the buffers when first needed, and each
// shader compiles at its first Use.
struct Renderer::Gpu {
  Shader sprite{"sprite", BuiltinShaders::SpriteVertex(), BuiltinShaders::SpriteFragment()};
  Shader hat{"hat", BuiltinShaders::SpriteVertex(), BuiltinShaders::HatFragment()};
  Shader curves{"colour curves", BuiltinShaders::PostVertex(), BuiltinShaders::CurvesFragment()};
  unsigned vao = 0, vbo = 0, ibo = 0, emptyVao = 0;
  uint32_t generation = 0;

  bool Ensure() {
    if (!Gl::available()) return false;
    if (generation == Gl::generation() && vao != 0) return true;
    generation = Gl::generation();
    glGenVertexArrays(1, &vao);
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    // Attribute numbers 0 to 4 have to match the inputs of the sprite vertex shader, which the hat
    // shader shares.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, rect)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, layer)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, colour)));
    glBindVertexArray(0);
    return true;
  }

  ~Gpu() {
    // After a context change these numbers may name other objects, so they are deleted only in the
    // context that made them.
    if (generation != 0 && generation == Gl::generation()) {
      glDeleteVertexArrays(1, &vao);
      glDeleteVertexArrays(1, &emptyVao);
      glDeleteBuffers(1, &vbo);
      glDeleteBuffers(1, &ibo);
    }
  }
};

Renderer::Renderer(Mode mode) : mode_(mode) {
  if (mode_ == Mode::Gl) gpu_ = std::make_unique<Gpu>();
}

Renderer::~Renderer() = default;

void Renderer::Gather(Scene& scene, const Camera& camera) {
  items_.clear();
  WorldRect view = camera.worldRect();
  const auto& all = Drawable::All();
  // The flags run parallel to Drawable::All() and last through all of a frame's cameras, so Render
  // can count what none of them saw. The vector only grows.
  if (visibleSomewhere_.size() < all.size()) visibleSomewhere_.resize(all.size(), 0);
  for (size_t i = 0; i < all.size(); ++i) {
    Drawable* d = all[i];
    if (!d->isActiveAndEnabled()) continue;
    SceneObject& o = d->gameObject();
    if (&o.scene() != &scene || o.isTemplate() || !camera.DrawsLayer(o.layer)) continue;
    WorldRect bounds;
    // Prepare fills bounds, so it has to run before the view test.
    if (!d->Prepare(bounds)) continue;
    if (!bounds.Overlaps(view)) continue;
    visibleSomewhere_[i] = 1;
    items_.push_back(Item{o.transform().position().z, d->sortingOrder, d->creationOrder(), d});
  }
  // Later items paint over earlier ones, so z 5 goes before z 0, and at equal z sorting order -1
  // goes before 2. std::sort is not stable, so creationOrder is needed to settle the remaining
  // ties.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.creationOrder < b.creationOrder;
  });
}

void Renderer::Submit(const DrawList& list, const glm::mat4& viewProjection) {
  // Counted before the GL check so that headless runs report figures too, and added up because a
  // frame has several submits.
  stats_.batches += static_cast<int>(list.batches().size());
  stats_.drawCalls += static_cast<int>(list.batches().size());
  stats_.quads += list.quadCount();
  stats_.vertices += static_cast<int>(list.vertices().size());
  stats_.indices += static_cast<int>(list.indices().size());
  if (!gpu_ || list.empty() || !gpu_->Ensure()) return;

  glBindVertexArray(gpu_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);

  // Starts at null so that each submit uploads its own matrix; after that, a run of batches with
  // one shader sets it once.
  Shader* current = nullptr;
  for (const DrawBatch& b : list.batches()) {
    Shader* shader = b.key.shader == ShaderKind::Hat ? &gpu_->hat : &gpu_->sprite;
    if (shader != current) {
      // A failed Use leaves the previous program bound, so current stays true and only the batches
      // of the failed shader are skipped.
      if (!shader->Use()) continue;
      current = shader;
      glUniformMatrix4fv(shader->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    }
    // Colours are premultiplied, hence GL_ONE for the source. Additive batches keep the picture
    // behind at full strength; the others dim it by 1 - alpha.
    if (b.key.shader == ShaderKind::Additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (b.key.shader == ShaderKind::Hat && b.key.material != nullptr) {
      static const char* SAMPLERS[5] = {"uMain", "uDetail", "uDetailBack", "uMask", "uMaskBack"};
      static const std::string_view SLOTS[5] = {Material::MAIN_TEX, Material::DETAIL_TEX,
                                                Material::DETAIL_BACK_TEX, Material::MASK,
                                                Material::MASK_BACK};
      // Index i is at once the slot, the texture unit and the element in each uniform array, so
      // SAMPLERS and SLOTS have to keep the same order.
      glm::vec4 rects[5], tiling[5];
      float layers[5], has[5];
      for (int i = 0; i < 5; ++i) {
        const Material::Slot* slot = b.key.material->Find(SLOTS[i]);
        const Sprite* s = slot && slot->sprite ? slot->sprite.get() : nullptr;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        if (s != nullptr) {
          s->texture()->Bind();
          rects[i] = s->uvRect();
          layers[i] = static_cast<float>(s->layer());
          tiling[i] = glm::vec4(slot->scale, slot->offset);
          has[i] = 1.0f;
        } else {
          Texture::White()->Bind();
          rects[i] = glm::vec4(0, 1, 1, -1);
          layers[i] = 0.0f;
          tiling[i] = glm::vec4(1, 1, 0, 0);
          has[i] = 0.0f;
        }
        glUniform1i(shader->Uniform(SAMPLERS[i]), i);
      }
      glUniform4fv(shader->Uniform("uRect"), 5, glm::value_ptr(rects[0]));
      glUniform4fv(shader->Uniform("uTiling"), 5, glm::value_ptr(tiling[0]));
      glUniform1fv(shader->Uniform("uLayer"), 5, layers);
      glUniform1fv(shader->Uniform("uHas"), 5, has);
      glActiveTexture(GL_TEXTURE0);
    } else {
      glActiveTexture(GL_TEXTURE0);
      if (b.key.texture != nullptr)
        b.key.texture->Bind();
      else
        Texture::White()->Bind();
      glUniform1i(shader->Uniform("uTexture"), 0);
    }
    // GL takes the start as a byte offset: firstIndex 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
}

void Renderer::DrawCamera(Scene& scene, Camera& camera) {
  Gather(scene, camera);
  list_.Clear();
  lastOrder_.clear();
  for (const Item& it : items_) {
    it.drawable->Draw(list_);
    lastOrder_.push_back(it.drawable);
  }
  // Summed over cameras, so a drawable seen by two of them counts twice.
  stats_.drawn += static_cast<int>(items_.size());

  ColorCurves* curves = camera.gameObject().GetComponent<ColorCurves>();
  bool graded = curves != nullptr && curves->isActiveAndEnabled();
  bool gl = gpu_ && Gl::available();
  int sw = Screen::width(), sh = Screen::height();
  // Holds x, y, width and height in pixels. A camera whose rect starts at x 0.5 on a screen 1280
  // wide gets vp.x = 640.
  glm::ivec4 vp(static_cast<int>(camera.rect.x * static_cast<float>(sw)),
                static_cast<int>(camera.rect.y * static_cast<float>(sh)), camera.pixelWidth(),
                camera.pixelHeight());

  // A shader must not sample the texture it is drawing into, so a graded camera draws into post_
  // first and the curves pass carries the result to frame_.
  if (graded) {
    if (!curves->baked()) curves->UpdateParameters();
    if (gl && post_.Ensure(sw, sh)) {
      if (camera.clearFlags == Camera::ClearFlags::Nothing) {
        // Grade what this camera adds on top of the earlier ones too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post_.framebuffer());
        glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, vp.x, vp.y, vp.x + vp.z, vp.y + vp.w,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
      }
      post_.Bind();
    } else {
      gl = false;
    }
  } else if (gl) {
    frame_.Bind();
  }

  if (gl) {
    glViewport(vp.x, vp.y, vp.z, vp.w);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
      // glClear ignores the viewport; the scissor keeps it from wiping other cameras' parts of the
      // screen.
      glEnable(GL_SCISSOR_TEST);
      glScissor(vp.x, vp.y, vp.z, vp.w);
      const glm::vec4& bg = camera.backgroundColor;
      // Premultiplied to suit the blending: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0).
      glClearColor(bg.x * bg.w, bg.y * bg.w, bg.z * bg.w, bg.w);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
  }
  Submit(list_, camera.viewProjection());

  if (graded) {
    ++stats_.drawCalls;
    ++stats_.postEffects;
    if (gl && gpu_->curves.Use()) {
      frame_.Bind();
      glViewport(vp.x, vp.y, vp.z, vp.w);
      // The graded picture has to replace the viewport's pixels; blending would let the earlier
      // ones show through where alpha is below 1.
      glDisable(GL_BLEND);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, post_.colourTexture());
      glActiveTexture(GL_TEXTURE1);
      curves->lookupTexture()->Bind();
      Shader& s = gpu_->curves;
      glUniform1i(s.Uniform("uScene"), 0);
      glUniform1i(s.Uniform("uLookup"), 1);
      glUniform4f(s.Uniform("uSceneRect"), camera.rect.x, camera.rect.y, camera.rect.z, camera.rect.w);
      glUniform1f(s.Uniform("uSaturation"), curves->saturation);
      glUniform1f(s.Uniform("uSelective"), curves->selective ? 1.0f : 0.0f);
      glUniform3fv(s.Uniform("uKey"), 1, glm::value_ptr(curves->selectiveKeyColor));
      glUniform3fv(s.Uniform("uTarget"), 1, glm::value_ptr(curves->selectiveTargetColor));
      // The three corners come from the vertex shader alone, but core GL still wants a vertex
      // array bound.
      glBindVertexArray(gpu_->emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      glActiveTexture(GL_TEXTURE0);
    }
  }
}

void Renderer::ShiftToDrawnPoses(Scene& scene) {
  shifted_.clear();
  shiftedTrails_.clear();
  bool moves = false;
  // Every offset and true position is read before anything moves.
  for (StepInterpolation* s : scene.stepInterpolations()) {
    if (!s->isActiveAndEnabled()) continue;
    Transform& t = s->transform();
    const glm::vec3 offset = s->renderOffset();
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    shifted_.push_back(Shifted{&t, t.localPosition(), t.position() + offset, offset, depth});
    // One non-zero offset keeps the whole list: a child with offset zero still has to be held in
    // place when its parent moves.
    moves = moves || offset != glm::vec3(0.0f);
  }
  if (!moves) {
    shifted_.clear();
    return;
  }
  // Parents first: a child placed after its parent keeps its own drawn position (its step pose when pinned).
  // Stable, by insertion: there are a few of them and the frame must not touch the heap.
  for (size_t i = 1; i < shifted_.size(); ++i) {
    Shifted s = shifted_[i];
    size_t j = i;
    // Depths 2, 0, 1 become 0, 1, 2; the strict > leaves equal depths in the order they came.
    for (; j > 0 && shifted_[j - 1].depth > s.depth; --j) shifted_[j] = shifted_[j - 1];
    shifted_[j] = s;
  }
  // These are world positions, so a child's offset does not add to its parent's: with offsets 0.2
  // for the parent and 0.05 for the child, a child at x 5 is drawn at 5.05, not 5.25.
  for (const Shifted& s : shifted_) s.transform->SetPosition(s.drawnPosition);
  // Deeper interpolations come later and so override the head shift of the trails under them.
  for (const Shifted& s : shifted_) {
    // The search appends, so first marks where this object's trails begin. A trail under two
    // interpolations is listed twice and keeps the offset set last.
    const size_t first = shiftedTrails_.size();
    s.transform->gameObject().GetComponentsInChildren(shiftedTrails_);
    for (size_t i = first; i < shiftedTrails_.size(); ++i) shiftedTrails_[i]->SetHeadOffset(s.offset);
  }
}

void Renderer::RestoreStepPoses() {
  for (TrailRenderer* trail : shiftedTrails_) trail->SetHeadOffset(glm::vec3(0.0f));
  // Children before parents, each back to its exact local position, so the world poses come out the same.
  for (auto it = shifted_.rbegin(); it != shifted_.rend(); ++it)
    it->transform->SetLocalPosition(it->stepLocalPosition);
  shifted_.clear();
  shiftedTrails_.clear();
}

void Renderer::Render(Scene& scene) {
  stats_ = RenderStats{};
  std::fill(visibleSomewhere_.begin(), visibleSomewhere_.end(), 0);
  bool gl = gpu_ && gpu_->Ensure() && frame_.Ensure(Screen::width(), Screen::height());
  if (gl) {
    frame_.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  Camera::allCameras(cameras_);
  std::erase_if(cameras_, [&](Camera* c) { return &c->gameObject().scene() != &scene; });
  stats_.cameras = static_cast<int>(cameras_.size());
  // Comes before any camera works out its view, and is undone before the overlay callback runs.
  ShiftToDrawnPoses(scene);
  for (Camera* c : cameras_) DrawCamera(scene, *c);
  RestoreStepPoses();

  if (overlay_) {
    list_.Clear();
    overlay_(list_);
    if (gl) {
      // The last camera may have left a smaller viewport; Bind sets the full frame again.
      frame_.Bind();
    }
    glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                  static_cast<float>(Screen::height()), -1.0f, 1.0f);
    Submit(list_, screen);
  }

  int culled = 0;
  const auto& all = Drawable::All();
  // Without a camera Gather never ran, so the flags can be shorter than the list of drawables.
  for (size_t i = 0; i < all.size() && i < visibleSomewhere_.size(); ++i)
    if (!visibleSomewhere_[i] && all[i]->isActiveAndEnabled() && !all[i]->gameObject().isTemplate()) ++culled;
  stats_.culled = culled;
  if (gl) Gl::CheckErrors("Renderer::Render");
}

}  // namespace fl
