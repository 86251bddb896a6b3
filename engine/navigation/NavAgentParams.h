#pragma once
// How one crowd agent moves.

namespace engine {

struct NavAgentParams {
  // The agent's body, for keeping clear of other agents. Walls keep the mesh's own build radius.
  float radius = 0.3f;
  float height = 1.8f;
  // Top speed and the rate at which the agent speeds up, slows down and turns its velocity.
  float speed = 3.5f;
  float acceleration = 8.0f;
  // The walk ends this far from the destination. At 0 the agent is placed exactly on it.
  float stoppingDistance = 0.0f;
  // Steer around other agents. Off, the agent heads straight along its path and is only pushed
  // apart on contact; others still avoid it.
  bool avoidance = true;
};

}  // namespace engine
