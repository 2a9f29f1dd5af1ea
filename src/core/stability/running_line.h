#pragma once

#include <cstdint>

namespace varden {

// Mean, spread and least-squares line of (x, y) points: Welford's updates extended to the
// co-moment, and Chan's merge of two sets. Nothing is ever subtracted back out, and the sums
// are held in extended precision, so millions of points keep the digits a two-pass computation
// gives. `Real` is the type of the sums.
template <typename Real>
class BasicRunningLine {
  public:
    void Add(double x, double y) {
        ++count_;
        const Real n = static_cast<Real>(count_);
        const Real dx = x - meanX_;
        const Real dy = y - meanY_;
        meanX_ += dx / n;
        meanY_ += dy / n;
        const Real dyAfter = y - meanY_;
        squaresX_ += dx * (x - meanX_);
        squaresY_ += dy * dyAfter;
        coMoment_ += dx * dyAfter;
    }
    // The line through the points of both.
    static BasicRunningLine Merged(const BasicRunningLine& a, const BasicRunningLine& b) {
        if (a.count_ == 0) {
            return b;
        }
        if (b.count_ == 0) {
            return a;
        }
        BasicRunningLine m;
        m.count_ = a.count_ + b.count_;
        const Real n = static_cast<Real>(m.count_);
        const Real weight = static_cast<Real>(a.count_) * b.count_ / n;
        const Real dx = b.meanX_ - a.meanX_;
        const Real dy = b.meanY_ - a.meanY_;
        m.meanX_ = a.meanX_ + dx * b.count_ / n;
        m.meanY_ = a.meanY_ + dy * b.count_ / n;
        m.squaresX_ = a.squaresX_ + b.squaresX_ + dx * dx * weight;
        m.squaresY_ = a.squaresY_ + b.squaresY_ + dy * dy * weight;
        m.coMoment_ = a.coMoment_ + b.coMoment_ + dx * dy * weight;
        return m;
    }

    uint64_t Count() const { return count_; }
    double MeanY() const { return static_cast<double>(meanY_); }
    // Sample variance of y (n - 1 in the denominator); 0 below two points.
    double VarianceY() const {
        return count_ < 2 ? 0.0 : static_cast<double>(squaresY_ / (count_ - 1));
    }
    // Slope of y over x; 0 when every x is the same.
    double Slope() const {
        return squaresX_ > Real{0} ? static_cast<double>(coMoment_ / squaresX_) : 0.0;
    }
    double Intercept() const { return static_cast<double>(meanY_ - Slope() * meanX_); }
    // Sums of squared deviations of y from its mean and from the line.
    double SquaresY() const { return static_cast<double>(squaresY_); }
    double ResidualSquares() const {
        return squaresX_ > Real{0} ? static_cast<double>(squaresY_ - coMoment_ * coMoment_ / squaresX_)
                                : SquaresY();
    }

  private:
    uint64_t count_ = 0;
    Real meanX_ = Real{0};
    Real meanY_ = Real{0};
    Real squaresX_ = Real{0};
    Real squaresY_ = Real{0};
    Real coMoment_ = Real{0};
};

using RunningLine = BasicRunningLine<long double>;

}  // namespace varden
