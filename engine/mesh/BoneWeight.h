#pragma once
// Up to four bones that move one vertex, as indices into a skinned renderer's bone list. Weights of
// a vertex sum to 1; unused entries have weight 0.

namespace engine {

struct BoneWeight {
  int bone[4] = {0, 0, 0, 0};
  float weight[4] = {0.0f, 0.0f, 0.0f, 0.0f};

  static BoneWeight Single(int b) {
    BoneWeight w;
    w.bone[0] = b;
    w.weight[0] = 1.0f;
    return w;
  }
  static BoneWeight Pair(int a, float wa, int b) {
    BoneWeight w;
    w.bone[0] = a;
    w.weight[0] = wa;
    w.bone[1] = b;
    w.weight[1] = 1.0f - wa;
    return w;
  }
};

}  // namespace engine
