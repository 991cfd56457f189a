/*
 * Loads skeletons from JSON and plays their animations. Parse turns the text into SkeletonData,
 * with names resolved to indices, and that data stays constant and is shared by Skeleton, which
 * holds one instance's pose, and AnimationState, which holds the playing tracks. For each frame,
 * Update advances the tracks and fires their events, Apply writes local poses and slot attachments
 * into the skeleton, and UpdateWorldTransform must follow before world positions are read. The
 * indices carry no check of their own, so the skeleton given to Apply must be built from the same
 * data as the state.
 */
#include "engine/Skeleton.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng {
namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// Reading helpers: a missing key gives the fallback, a key of the wrong type is an error.
struct Reader {
  // The caller's string, shared with SkeletonReader, so messages from both end up in one place.
  std::string& error;

  bool Fail(std::string why) {
    // The first reason is kept; later failures do not replace it.
    if (error.empty()) error = std::move(why);
    return false;
  }
  // A missing key leaves out untouched, so the value the caller put there is the default. A JSON
  // null is not missing here: it fails as not a number.
  bool Number(object o, std::string_view key, float& out, const std::string& where) {
    element e;
    if (o[key].get(e) != simdjson::SUCCESS) return true;
    double d;
    if (e.get(d) != simdjson::SUCCESS) {
      int64_t i;
      if (e.get(i) != simdjson::SUCCESS) return Fail(where + ": \"" + std::string(key) + "\" is not a number");
      d = static_cast<double>(i);
    }
    if (!std::isfinite(d)) return Fail(where + ": \"" + std::string(key) + "\" is not finite");
    out = static_cast<float>(d);
    return true;
  }
  // Unlike Number, this treats null as a missing key. That is how an attachment key with "name":
  // null gets through as an empty name and hides its slot.
  bool String(object o, std::string_view key, std::string& out, const std::string& where, bool required) {
    element e;
    if (o[key].get(e) != simdjson::SUCCESS || e.is_null()) {
      if (required) return Fail(where + ": \"" + std::string(key) + "\" is missing");
      return true;
    }
    std::string_view s;
    if (e.get(s) != simdjson::SUCCESS) return Fail(where + ": \"" + std::string(key) + "\" is not a text");
    out = std::string(s);
    return true;
  }
};

// Reads the keys of one bone timeline. Components left out take the fallback, 0 for offsets and 1
// for scales, so a scale key with only "x": 2 becomes (2, 1). Rotations keep their angle in x.
bool ReadCurveKeys(Reader& rd, element arr, bool rotation, float fallback, std::vector<CurveKey>& out,
                   const std::string& where) {
  simdjson::dom::array a;
  if (arr.get(a) != simdjson::SUCCESS) return rd.Fail(where + ": keys are not a list");
  for (element ke : a) {
    object k;
    if (ke.get(k) != simdjson::SUCCESS) return rd.Fail(where + ": a key is not an object");
    CurveKey key;
    key.x = key.y = fallback;
    if (rotation) {
      if (!rd.Number(k, "time", key.time, where) || !rd.Number(k, "angle", key.x, where)) return false;
    } else {
      if (!rd.Number(k, "time", key.time, where) || !rd.Number(k, "x", key.x, where) ||
          !rd.Number(k, "y", key.y, where))
        return false;
    }
    std::string curve;
    if (!rd.String(k, "curve", curve, where, false)) return false;
    // "Stepped" is a flag of its own and not an ease, so it is caught before the name lookup. An
    // absent curve leaves the key's linear default.
    if (curve == "Stepped") {
      key.stepped = true;
    } else if (!curve.empty() && !EaseFromName(curve, key.ease)) {
      return rd.Fail(where + ": unknown curve \"" + curve + "\"");
    }
    // Equal times are allowed and make a jump; only going back is an error. SampleCurve's search
    // and the last-key time both rely on this order.
    if (!out.empty() && key.time < out.back().time) return rd.Fail(where + ": keys are not in time order");
    out.push_back(key);
  }
  // A timeline that is present has at least one key, which SampleCurve needs for front() and
  // back().
  if (out.empty()) return rd.Fail(where + ": no keys");
  return true;
}

}  // namespace

// Holds the end values outside the keys and eases between the two surrounding keys inside. With
// linear keys x = 10 at 0 and x = 20 at 2, time 0.5 gives f = 0.25 and x = 12.5.
Vec2 SampleCurve(const std::vector<CurveKey>& keys, float time) {
  if (time <= keys.front().time) return {keys.front().x, keys.front().y};
  if (time >= keys.back().time) return {keys.back().x, keys.back().y};
  // The returns above leave a time strictly between the first and last key, so the search stops
  // before the last one and keys[i + 1] exists. Of keys with equal times the last is taken: with
  // keys at 0, 1, 1 and 2, time 1 starts from the third.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  const CurveKey& a = keys[i];
  const CurveKey& b = keys[i + 1];
  // A stepped key holds its value right up to the next key's time.
  if (a.stepped) return {a.x, a.y};
  const float span = b.time - a.time;
  const float f = span > 0 ? EaseAt(a.ease, (time - a.time) / span, span) : 1.0f;
  return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
}

// Reads one section of a skeleton file into the data; each step is false, with the reason in
// error, at the first fault.
class SkeletonReader {
 public:
  SkeletonReader(SkeletonData& data, std::string& error) : data_(data), error_(error), rd_{error} {}

  bool Bones(object top);
  bool Attachments(object top);
  bool Slots(object top);
  bool Animations(object top);

 private:
  // Replaces any earlier message, where Reader::Fail keeps the first one.
  bool Stop(std::string why) {
    error_ = std::move(why);
    return false;
  }
  bool OneAnimation(std::string_view name, element value);
  bool BoneTimelines(object anim, const std::string& where, eng::Animation& out, float& lastKey);
  bool SlotTimelines(object anim, const std::string& where, eng::Animation& out, float& lastKey);

  SkeletonData& data_;
  std::string& error_;
  Reader rd_;
};

// Bones, parents first.
bool SkeletonReader::Bones(object top) {
  simdjson::dom::array bones;
  if (top["bones"].get(bones) != simdjson::SUCCESS) return Stop("\"bones\" is missing or not a list");
  for (element be : bones) {
    object b;
    if (be.get(b) != simdjson::SUCCESS) return Stop("a bone is not an object");
    BoneData bone;
    if (!rd_.String(b, "name", bone.name, "bone", true)) return false;
    const std::string w = "bone \"" + bone.name + "\"";
    // The new bone is not in the list yet, so the lookup sees only the bones before it. This also
    // makes a bone that names itself as parent fail below.
    if (data_.FindBone(bone.name) >= 0) return Stop(w + ": defined twice");
    std::string parent;
    if (!rd_.String(b, "parent", parent, w, false)) return false;
    if (!parent.empty()) {
      // A parent's index is therefore lower than its child's, which lets UpdateWorldTransform work
      // in a single pass.
      bone.parent = data_.FindBone(parent);
      if (bone.parent < 0) return Stop(w + ": parent \"" + parent + "\" is not defined before it");
    } else if (!data_.bones_.empty()) {
      // There is exactly one root, and it has index 0.
      return Stop(w + ": only the first bone may have no parent");
    }
    if (!rd_.Number(b, "x", bone.position.x, w) || !rd_.Number(b, "y", bone.position.y, w) ||
        !rd_.Number(b, "rotation", bone.rotation, w) || !rd_.Number(b, "scaleX", bone.scale.x, w) ||
        !rd_.Number(b, "scaleY", bone.scale.y, w))
      return false;
    data_.bones_.push_back(bone);
  }
  if (data_.bones_.empty()) return Stop("no bones");
  return true;
}

// This section is optional, as are slots and animations; only bones are required. Values left out
// keep the defaults of AttachmentData, such as a scale of 1.
bool SkeletonReader::Attachments(object top) {
  object atts;
  if (top["attachments"].get(atts) != simdjson::SUCCESS) return true;
  for (auto field : atts) {
    object a;
    AttachmentData att;
    att.name = std::string(field.key);
    const std::string w = "attachment \"" + att.name + "\"";
    if (field.value.get(a) != simdjson::SUCCESS) return Stop(w + ": not an object");
    if (!rd_.String(a, "sprite", att.sprite, w, true) || !rd_.Number(a, "x", att.position.x, w) ||
        !rd_.Number(a, "y", att.position.y, w) || !rd_.Number(a, "rotation", att.rotation, w) ||
        !rd_.Number(a, "scaleX", att.scale.x, w) || !rd_.Number(a, "scaleY", att.scale.y, w))
      return false;
    simdjson::dom::array pv;
    if (a["pivot"].get(pv) == simdjson::SUCCESS) {
      double px = 0, py = 0;
      if (pv.size() != 2 || pv.at(0).get(px) != simdjson::SUCCESS || pv.at(1).get(py) != simdjson::SUCCESS)
        return Stop(w + ": \"pivot\" is not two numbers");
      // The flag is needed because the default pivot is also (0.5, 0.5): without it, a centre
      // pivot written in the file would look like none.
      att.hasPivot = true;
      att.pivot = {static_cast<float>(px), static_cast<float>(py)};
    }
    data_.attachments_.push_back(att);
  }
  return true;
}

// Slots, back to front.
bool SkeletonReader::Slots(object top) {
  simdjson::dom::array slots;
  if (top["slots"].get(slots) != simdjson::SUCCESS) return true;
  for (element se : slots) {
    object s;
    if (se.get(s) != simdjson::SUCCESS) return Stop("a slot is not an object");
    SlotData slot;
    std::string bone, att;
    if (!rd_.String(s, "name", slot.name, "slot", true)) return false;
    const std::string w = "slot \"" + slot.name + "\"";
    if (!rd_.String(s, "bone", bone, w, true) || !rd_.String(s, "attachment", att, w, false)) return false;
    // Names become indices here, so playback does not search for them. List order is kept as the
    // slot's index.
    slot.bone = data_.FindBone(bone);
    if (slot.bone < 0) return Stop(w + ": unknown bone \"" + bone + "\"");
    if (!att.empty()) {
      slot.attachment = data_.FindAttachment(att);
      if (slot.attachment < 0) return Stop(w + ": unknown attachment \"" + att + "\"");
    }
    data_.slots_.push_back(slot);
  }
  return true;
}

bool SkeletonReader::Animations(object top) {
  object anims;
  if (top["animations"].get(anims) != simdjson::SUCCESS) return true;
  for (auto field : anims)
    if (!OneAnimation(field.key, field.value)) return false;
  return true;
}

bool SkeletonReader::OneAnimation(std::string_view name, element value) {
  eng::Animation anim;
  anim.name = std::string(name);
  const std::string w = "animation \"" + anim.name + "\"";
  object a;
  if (value.get(a) != simdjson::SUCCESS) return Stop(w + ": not an object");
  // -1 stands for "not given", since 0 is a valid duration. With the last key at 1.3, no duration
  // gives 1.3, while a given 1 ends the animation before that key.
  float duration = -1;
  if (!rd_.Number(a, "duration", duration, w)) return false;
  float lastKey = 0;
  if (!BoneTimelines(a, w, anim, lastKey) || !SlotTimelines(a, w, anim, lastKey)) return false;
  anim.duration = duration >= 0 ? duration : lastKey;
  data_.animations_.push_back(std::move(anim));
  return true;
}

// Fills the bone part of one animation and raises lastKey to the latest key time seen. Each of the
// three timelines may be absent and then stays empty, which tells Apply to leave that part of the
// pose alone.
bool SkeletonReader::BoneTimelines(object a, const std::string& w, eng::Animation& anim, float& lastKey) {
  object bt;
  if (a["bones"].get(bt) != simdjson::SUCCESS) return true;
  for (auto bf : bt) {
    BoneTimeline tl;
    tl.bone = data_.FindBone(bf.key);
    const std::string bw = w + " bone \"" + std::string(bf.key) + "\"";
    object tls;
    if (tl.bone < 0 || bf.value.get(tls) != simdjson::SUCCESS) return Stop(bw + ": unknown bone or not an object");
    element keys;
    if (tls["rotate"].get(keys) == simdjson::SUCCESS && !ReadCurveKeys(rd_, keys, true, 0, tl.rotate, bw + " rotate"))
      return false;
    if (tls["translate"].get(keys) == simdjson::SUCCESS &&
        !ReadCurveKeys(rd_, keys, false, 0, tl.translate, bw + " translate"))
      return false;
    if (tls["scale"].get(keys) == simdjson::SUCCESS && !ReadCurveKeys(rd_, keys, false, 1, tl.scale, bw + " scale"))
      return false;
    // Keys are in time order, so the last one of each list has its greatest time.
    for (auto* v : {&tl.rotate, &tl.translate, &tl.scale})
      if (!v->empty()) lastKey = std::max(lastKey, v->back().time);
    anim.bones.push_back(std::move(tl));
  }
  return true;
}

// Works like BoneTimelines on the same lastKey, but a listed slot must have its attachment keys.
bool SkeletonReader::SlotTimelines(object a, const std::string& w, eng::Animation& anim, float& lastKey) {
  object st;
  if (a["slots"].get(st) != simdjson::SUCCESS) return true;
  for (auto sf : st) {
    SlotTimeline tl;
    tl.slot = data_.FindSlot(sf.key);
    const std::string sw = w + " slot \"" + std::string(sf.key) + "\"";
    object tls;
    simdjson::dom::array keys;
    if (tl.slot < 0 || sf.value.get(tls) != simdjson::SUCCESS || tls["attachment"].get(keys) != simdjson::SUCCESS)
      return Stop(sw + ": unknown slot or no attachment keys");
    for (element ke : keys) {
      object k;
      if (ke.get(k) != simdjson::SUCCESS) return Stop(sw + ": a key is not an object");
      AttachmentKey key;
      std::string name;
      if (!rd_.Number(k, "time", key.time, sw) || !rd_.String(k, "name", name, sw, false)) return false;
      // Without a name the key keeps -1, which empties the slot from that time on.
      if (!name.empty()) {
        key.attachment = data_.FindAttachment(name);
        if (key.attachment < 0) return Stop(sw + ": unknown attachment \"" + name + "\"");
      }
      if (!tl.attachment.empty() && key.time < tl.attachment.back().time)
        return Stop(sw + ": keys are not in time order");
      tl.attachment.push_back(key);
      lastKey = std::max(lastKey, key.time);
    }
    anim.slots.push_back(std::move(tl));
  }
  return true;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string& error) {
  error.clear();
  // The parsed elements point into the parser's memory, so it must outlive all the reading below.
  // Names are copied into strings, so the finished data does not depend on it.
  simdjson::dom::parser parser;
  // simdjson reads a little past the end of its input, so the text is copied into a padded buffer.
  simdjson::padded_string text(json);
  element root;
  if (auto err = parser.parse(text).get(root); err) {
    error = std::string("not valid JSON (") + simdjson::error_message(err) + ")";
    return nullptr;
  }
  object top;
  if (root.get(top) != simdjson::SUCCESS) {
    error = "the top level is not an object";
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  // The name is optional and the result is not looked at here. A name of the wrong type leaves a
  // message in error, which the check after the sections turns into a failure.
  Reader{error}.String(top, "skeleton", data->name_, "skeleton", false);
  SkeletonReader read(*data, error);
  // Attachments before slots and slots before animations: each names what came before.
  if (!read.Bones(top) || !read.Attachments(top) || !read.Slots(top) || !read.Animations(top)) return nullptr;
  if (!error.empty()) return nullptr;
  return data;
}

// The three index lookups search in list order and return the first match or -1. During parsing
// they see only what has been read so far.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}
int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}
int SkeletonData::FindAttachment(std::string_view name) const {
  for (size_t i = 0; i < attachments_.size(); ++i)
    if (attachments_[i].name == name) return static_cast<int>(i);
  return -1;
}
// The pointer leads into this data's own list, so it is valid only as long as the data lives.
// TrackEntry keeps such a pointer.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

// ---- Skeleton ----

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Null data becomes an empty skeleton, so the other methods can use data_ without checking it.
  if (!data_) data_ = std::make_shared<SkeletonData>();
  bones_.resize(data_->Bones().size());
  slots_.resize(data_->Slots().size(), -1);
  world_.resize(bones_.size());
  // Both calls are needed: the first sets only the local poses, the second derives the world
  // transforms from them.
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

// World transforms stay as they were until UpdateWorldTransform is called.
void Skeleton::SetBonesToSetupPose() {
  const auto& b = data_->Bones();
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i] = {b[i].position, b[i].rotation, b[i].scale};
}

void Skeleton::SetSlotsToSetupPose() {
  const auto& s = data_->Slots();
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i] = s[i].attachment;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  const int s = data_->FindSlot(slot);
  if (s < 0) return false;
  if (attachment.empty()) {
    slots_[static_cast<size_t>(s)] = -1;
    return true;
  }
  // Both names are looked up before anything is written, so a failed call leaves the slot as it
  // was.
  const int a = data_->FindAttachment(attachment);
  if (a < 0) return false;
  slots_[static_cast<size_t>(s)] = a;
  return true;
}

// Must run after local poses change, whether through Apply or Bone(). Each parent comes before its
// children, so its world transform is already new when a child uses it. With a root at (0, 10) and
// a child at (0, 48), neither turned nor scaled, the child ends at (0, 58).
void Skeleton::UpdateWorldTransform() {
  const auto& b = data_->Bones();
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Affine local = Affine::TRS(bones_[i].position, bones_[i].rotation, bones_[i].scale);
    world_[i] = b[i].parent >= 0 ? world_[static_cast<size_t>(b[i].parent)] * local : local;
  }
}

Vec2 Skeleton::BoneWorldPosition(std::string_view bone) const {
  const int i = data_->FindBone(bone);
  // An unknown bone gives a default Vec2, which the caller cannot tell from a real position.
  if (i < 0) return {};
  const Affine& m = world_[static_cast<size_t>(i)];
  return {m.tx, m.ty};
}

Affine Skeleton::SlotWorld(int slot) const {
  const SlotData& s = data_->Slots()[static_cast<size_t>(slot)];
  const Affine& bone = world_[static_cast<size_t>(s.bone)];
  const int a = slots_[static_cast<size_t>(slot)];
  // An empty slot gives the bone's own transform. For a filled one the attachment's offset is
  // applied within the bone's space; its pivot plays no part here.
  if (a < 0) return bone;
  const AttachmentData& att = data_->Attachments()[static_cast<size_t>(a)];
  return bone * Affine::TRS(att.position, att.rotation, att.scale);
}

// ---- tracks ----

float TrackEntry::AnimationTime() const {
  // With a duration of 2 and 5 seconds played, a looping entry is at 1 and a non-looping one at 2.
  // A loop at exactly 4 seconds is back at 0. A duration of 0 returns early, as fmod cannot divide
  // by it.
  const double d = animation_->duration;
  if (d <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(time_, d));
  return static_cast<float>(std::min(time_, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
}

void AnimationState::ResetData(std::shared_ptr<const SkeletonData> data) {
  data_ = data ? std::move(data) : std::make_shared<SkeletonData>();
  // Entries hold plain pointers to animations in the old data, so none may stay once that data is
  // released.
  tracks_.clear();
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) {
    log::Warning("Skeleton: track " + std::to_string(track) + " does not exist");
    return nullptr;
  }
  // The name is checked before the track is ended, so an unknown one leaves the current animation
  // playing.
  const Animation* anim = data_->FindAnimation(name);
  if (!anim) {
    log::Warning("Skeleton: no animation \"" + std::string(name) + "\" in \"" + data_->Name() + "\"");
    return nullptr;
  }
  EndTrack(track);
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = anim;
  entry->track_ = track;
  entry->loop_ = loop;
  // Tracks in between stay null: setting track 3 first makes four places, with 0 to 2 empty. The
  // size is checked after EndTrack because its handlers may change the list.
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  tracks_[static_cast<size_t>(track)] = entry;
  onStart_.Invoke(*entry);
  // A start handler may already have replaced it.
  return tracks_.size() > static_cast<size_t>(track) && tracks_[static_cast<size_t>(track)] == entry ? entry.get()
                                                                                                     : nullptr;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].get();
}

// The track is emptied before OnEnd fires, so a handler sees no current entry there. The local
// pointer keeps the old entry alive until the handlers are done.
void AnimationState::EndTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  std::shared_ptr<TrackEntry> old = std::move(tracks_[static_cast<size_t>(track)]);
  tracks_[static_cast<size_t>(track)].reset();
  if (old) onEnd_.Invoke(*old);
}

void AnimationState::ClearTrack(int track) { EndTrack(track); }

void AnimationState::ClearTracks() {
  // The size is read anew each time because OnEnd handlers can add tracks. What a handler starts
  // on a later track is ended in its turn; on this or an earlier track it stays.
  for (size_t i = 0; i < tracks_.size(); ++i) EndTrack(static_cast<int>(i));
}

void AnimationState::Update(float deltaTime) {
  // Goes by index, as handlers may resize the list. An entry that a handler starts on a later
  // track still advances in this pass; on the current track it waits for the next Update.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> e = tracks_[i];  // kept alive while its handlers run
    if (!e) continue;
    const double before = e->time_;
    e->time_ += static_cast<double>(deltaTime) * timeScale_ * e->timeScale_;
    const double d = e->animation_->duration;
    // Running backwards reaches no end. The count of ends is not lowered either, so one already
    // announced is not announced again when playback returns to it.
    if (e->time_ < before) continue;
    // An animation without length completes once, on its first update, even when looping. Leaving
    // here also keeps the division below from dividing by 0.
    if (d <= 0) {
      if (e->completions_ == 0) {
        e->completions_ = 1;
        onComplete_.Invoke(*e);
      }
      continue;
    }
    // One notification per end reached (a looping entry reaches one every duration).
    const int reached = e->loop_ ? static_cast<int>(std::floor(e->time_ / d + 1e-9)) : (e->time_ + 1e-9 >= d ? 1 : 0);
    // A long step catches up one end at a time: with a duration of 1, going from 0.5 to 3.2 fires
    // three times. The tolerance of 1e-9 counts an end that rounding left just out of reach.
    while (e->completions_ < reached) {
      ++e->completions_;
      onComplete_.Invoke(*e);
      if (i >= tracks_.size() || tracks_[i] != e) break;  // replaced by a handler
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  bool any = false;
  for (const auto& e : tracks_) any = any || e;
  // With nothing playing the skeleton is left alone, so a pose set by hand or the last one applied
  // remains.
  if (!any) return;
  // Keys are relative to the setup pose, so each call starts from it; otherwise offsets from
  // earlier tracks or frames would linger. Manual changes to bones or slots must therefore come
  // after Apply.
  skeleton.SetToSetupPose();
  const auto& bones = skeleton.Data().Bones();
  for (const auto& e : tracks_) {
    if (!e) continue;
    const Animation& a = *e->animation_;
    const float t = e->AnimationTime();
    for (const BoneTimeline& tl : a.bones) {
      BonePose& p = skeleton.Bone(tl.bone);
      const BoneData& setup = bones[static_cast<size_t>(tl.bone)];
      // Tracks are not blended: a later one replaces just the parts it has keys for. If track 0
      // turns and moves a bone and track 1 only turns it, the bone takes its angle from 1 and its
      // position from 0.
      if (!tl.rotate.empty()) p.rotation = setup.rotation + SampleCurve(tl.rotate, t).x;
      if (!tl.translate.empty()) p.position = setup.position + SampleCurve(tl.translate, t);
      if (!tl.scale.empty()) {
        const Vec2 s = SampleCurve(tl.scale, t);
        // Scales multiply, so a setup scale of 2 with a key of 1.5 gives 3.
        p.scale = {setup.scale.x * s.x, setup.scale.y * s.y};
      }
    }
    for (const SlotTimeline& tl : a.slots) {
      if (tl.attachment.empty() || t < tl.attachment.front().time) continue;  // setup until the first key
      // Finds the last key at or before t. With keys at 1.2 and 1.3, time 1.25 uses the first and
      // 1.3 already the second.
      size_t k = 0;
      while (k + 1 < tl.attachment.size() && tl.attachment[k + 1].time <= t) ++k;
      skeleton.SetSlotAttachment(tl.slot, tl.attachment[k].attachment);
    }
  }
}

}  // namespace eng
