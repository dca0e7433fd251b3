#include "skier/Player.h"

#include "skier/Heading.h"

namespace fl {

Player::Player()
    : angle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      targetAngle(Heading::FromAngle(Heading::STRAIGHT_DOWN)),
      straightDown(Heading::FromAngle(Heading::STRAIGHT_DOWN)) {}

Player::Player(const Player& other) = default;

void Player::HitCliff(float) {}
void Player::CanStart() {}
void Player::ResetTrail() {}
void Player::HitObstacle(const glm::vec3&, bool) {}
void Player::MissFlag() {}
Sequence Player::Bleed() {
  co_return;
}
void Player::ResetLevel(bool) {}
void Player::SetSkidStance() {}
SnowType Player::snowType() const {
  if (onIcyGround) return SnowType::icy;
  if (onDeepSnow) return SnowType::deep;
  return SnowType::soft;
}
void Player::Awake() {}
void Player::Start() {}
void Player::FixedUpdate() {}
void Player::Update() {}
void Player::OnDestroy() {}
void Player::RemapReferences(const CloneMap&) {}

}  // namespace fl
