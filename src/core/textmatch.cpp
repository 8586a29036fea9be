/*
 * Scores how alike two texts are and picks the nearest entry of a list. FindClosestMatch scores
 * each candidate with LevenshteinDistance and keeps the lowest result.
 */
#include "core/textmatch.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

double LevenshteinDistance(wxString a, wxString b)
{
    a.MakeLower();
    b.MakeLower();
    const size_t n = a.length();
    const size_t m = b.length();
    double result = 0.0;
    // Two empty texts are equal; the plain quotient would be 0/0.
    if (n != 0 || m != 0) {
        // Two rows are enough, since a cell needs only the row above and its left neighbour. "abc"
        // against "abd" costs one substitution, which gives 1/3.
        std::vector<size_t> previous(m + 1), current(m + 1);
        for (size_t j = 0; j <= m; ++j)
            previous[j] = j;
        for (size_t i = 1; i <= n; ++i) {
            current[0] = i;
            for (size_t j = 1; j <= m; ++j) {
                const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
                current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            }
            // The finished row is now in previous, so the result is read there. With n = 0 the
            // loop is skipped and previous[m] is m, giving 1.
            previous.swap(current);
        }
        result = static_cast<double>(previous[m]) / static_cast<double>(std::max(n, m));
    }
    wxLogMessage("LevenshteinDistance('%s', '%s') = %g", a, b, result);
    return result;
}

wxString FindClosestMatch(const wxArrayString& candidates, const wxString& word, double* distance)
{
    double best = 1.0;
    int bestIndex = -1;
    for (size_t i = 0; i < candidates.GetCount(); ++i) {
        const double d = LevenshteinDistance(candidates[i], word);
        // On a tie the earlier candidate stays.
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    if (distance)
        *distance = best;
    return bestIndex >= 0 ? candidates[bestIndex] : wxString();
}
