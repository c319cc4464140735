/*
 * Converts packed 0xRRGGBB colours to and from CIE L*a*b* (sRGB primaries, D65 white) and picks a
 * pen palette from colour samples. coloursOfSamples caps the palette at the number of distinct
 * samples and runs kMeans eight times from one fixed-seed number stream. It keeps the run with the
 * least summed squared distance, drops centres that no sample is nearest to, and sorts the rest by
 * L, then a, then b.
 */
#include "plot/PenColours.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quill {
namespace {

// D65 white.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;
// The switch point of the Lab curve: f uses the cube root above kDelta cubed and a straight line
// below, while fInverse switches at kDelta itself, where the two pieces meet.
constexpr double kDelta = 6.0 / 29.0;

double linear(double level) {
    const double c = level / 255.0;
    // sRGB decoding of a 0 to 255 level to linear light in 0 to 1, e.g. 255 gives 1 and 10 gives
    // about 0.003 on the straight part.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double encoded(double c) {
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return v * 255.0;
}

double f(double t) {
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

double fInverse(double t) {
    return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29.0);
}

std::uint32_t byteOf(double level) {
    const double r = std::nearbyint(level);
    // Rounds to nearest under the current rounding mode, maps NaN to 0 and clamps to 0 to 255, so
    // the cast only sees in-range values.
    return static_cast<std::uint32_t>(std::clamp(std::isnan(r) ? 0.0 : r, 0.0, 255.0));
}

// A fixed stream of numbers (splitmix64): the same on every machine, unlike the standard
// library's distributions.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // Each call moves the state on by one fixed step and mixes it, so the same seed always
        // yields the same sequence.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

private:
    std::uint64_t state_;
};

bool lighter(const Lab& p, const Lab& q) {
    // Orders by L, then a, then b; coloursOfSamples sorts with it and treats "false both ways" as
    // equality.
    return std::tie(p.L, p.a, p.b) < std::tie(q.L, q.a, q.b);
}

// k-means++: each next centre drawn with chances in proportion to the squared distance to
// the nearest centre so far; then Lloyd's iterations until no sample changes its centre.
std::vector<Lab> kMeans(const std::vector<Lab>& samples, std::size_t count, Numbers& numbers) {
    const std::size_t n = samples.size();
    // The first centre is the sample at next() % n, so samples must not be empty.
    std::vector<Lab> centres{samples[numbers.next() % n]};
    std::vector<double> nearest(n);
    for (std::size_t i = 0; i < n; ++i) nearest[i] = labDistance2(samples[i], centres[0]);
    while (centres.size() < count) {
        double total = 0;
        for (const double d : nearest) total += d;
        // Stops early if every sample already sits on a centre or the total is NaN, leaving fewer
        // centres than count.
        if (!(total > 0)) break;
        const double pick = numbers.unit() * total;
        // Walks the running sum past pick, skipping samples already on a centre; n - 1 is the
        // fallback. Example: nearest {0, 4, 0, 12}, total 16, unit 0.3 gives pick 4.8; the sum is
        // 4 at index 1 and 16 at index 3, so sample 3 is chosen.
        std::size_t chosen = n - 1;
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += nearest[i];
            if (pick < sum && nearest[i] > 0) {
                chosen = i;
                break;
            }
        }
        centres.push_back(samples[chosen]);
        for (std::size_t i = 0; i < n; ++i)
            nearest[i] = std::min(nearest[i], labDistance2(samples[i], centres.back()));
    }
    // Owners start at centres.size(), an index no centre has, so the first pass always counts as
    // moved; at most 100 passes run.
    std::vector<std::size_t> owner(n, centres.size());
    for (int iteration = 0; iteration < 100; ++iteration) {
        bool moved = false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t c = nearestColour(samples[i], centres);
            moved = moved || c != owner[i];
            owner[i] = c;
        }
        if (!moved) break;
        std::vector<Lab> sums(centres.size());
        std::vector<std::size_t> members(centres.size());
        for (std::size_t i = 0; i < n; ++i) {
            Lab& s = sums[owner[i]];
            s.L += samples[i].L, s.a += samples[i].a, s.b += samples[i].b;
            ++members[owner[i]];
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre that lost all its samples keeps its old place.
            if (members[c] == 0) continue;
            const auto m = static_cast<double>(members[c]);
            centres[c] = {sums[c].L / m, sums[c].a / m, sums[c].b / m};
        }
    }
    return centres;
}

}  // namespace

Lab labOf(double red, double green, double blue) {
    // Linearises each channel, maps to XYZ with the sRGB matrix, divides by the white point and
    // applies f. Example: 255, 255, 255 gives x = kXn, y ≈ 1 and z = kZn, so L ≈ 100 and a, b ≈ 0.
    const double r = linear(red), g = linear(green), b = linear(blue);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = f(x / kXn), fy = f(y / kYn), fz = f(z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab labOf(std::uint32_t rgb) {
    return labOf((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t rgbOf(const Lab& lab) {
    const double fy = (lab.L + 16) / 116;
    const double fx = fy + lab.a / 500;
    const double fz = fy - lab.b / 200;
    // Reverses labOf; each linear channel is clamped to 0 to 1 before encoding, so a Lab value
    // outside the sRGB range comes back clipped per channel.
    const double x = kXn * fInverse(fx), y = kYn * fInverse(fy), z = kZn * fInverse(fz);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    const auto channel = [](double c) { return byteOf(encoded(std::clamp(c, 0.0, 1.0))); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

double labDistance2(const Lab& p, const Lab& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dL * dL + da * da + db * db;
}

std::size_t nearestColour(const Lab& colour, const std::vector<Lab>& pens) {
    // pens must not be empty; on equal distances the strict < keeps the lowest index.
    std::size_t best = 0;
    double bestDistance = labDistance2(colour, pens[0]);
    for (std::size_t i = 1; i < pens.size(); ++i) {
        const double d = labDistance2(colour, pens[i]);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

std::vector<Lab> coloursOfSamples(const std::vector<Lab>& samples, int k) {
    std::vector<Lab> distinct = samples;
    std::sort(distinct.begin(), distinct.end(), lighter);
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [](const Lab& p, const Lab& q) { return !lighter(p, q) && !lighter(q, p); }),
                   distinct.end());
    const std::size_t n = samples.size();
    // Example: k = 5 with three distinct colours gives count 3; a negative k or no samples gives
    // an empty result.
    const std::size_t count = std::min(distinct.size(), static_cast<std::size_t>(std::max(k, 0)));
    if (count == 0) return {};

    // The best of a few starts (the least sum of squared distances), as one start can settle
    // on two centres in one cluster.
    Numbers numbers(0x51A7E5EEDull);
    std::vector<Lab> centres;
    double least = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // kMeans sees all samples, duplicates included, so a repeated colour weighs more; the
        // shared stream makes each attempt start differently while the result is the same on every
        // run.
        std::vector<Lab> tried = kMeans(samples, count, numbers);
        double spread = 0;
        for (const Lab& s : samples) spread += labDistance2(s, tried[nearestColour(s, tried)]);
        if (attempt == 0 || spread < least) centres = std::move(tried), least = spread;
    }
    std::vector<bool> used(centres.size());
    // Centres that no sample is nearest to are dropped, so fewer than count colours can come back.
    for (std::size_t i = 0; i < n; ++i) used[nearestColour(samples[i], centres)] = true;
    std::vector<Lab> out;
    for (std::size_t c = 0; c < centres.size(); ++c)
        if (used[c]) out.push_back(centres[c]);
    std::sort(out.begin(), out.end(), lighter);
    return out;
}

}  // namespace quill
