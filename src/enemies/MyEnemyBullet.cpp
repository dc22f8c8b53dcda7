#include "enemies/MyEnemyBullet.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace iron {

void MyEnemyBullet::Start() { rb = GetComponent<Rigidbody>(); }

void MyEnemyBullet::OnEnable() {
  // A bullet fired again gets its full flight, not what was left of the last one.
  StopCoroutine(timer_);
  timer_ = StartCoroutine(SwitchOffLater());
}

Coroutine MyEnemyBullet::SwitchOffLater() {
  co_await WaitForSeconds{kLifetime};
  if (gameObject()->ActiveInHierarchy()) gameObject()->SetActive(false);
}

void MyEnemyBullet::OnCollisionEnter(Collision&) {
  if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::zero());
  gameObject()->SetActive(false);
}

}  // namespace iron
