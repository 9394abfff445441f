// Tensioner contact: a tensioner at the contact node NCP grips a line that
// runs through it, along its own axis from NCP towards the neighbour node NB,
// with a tension that follows the line's travel through it (a linear spring
// about a reference tension, bounded by a minimum and a maximum). Element
// dofs (18): NCP, then the gripped element's first node E1, then its second
// node E2, six each.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Length XL, direction (EX, EY, EZ) and midpoint (XM, YM, ZM) of element
// IEL, whose nodes are MNPC(MPMNPC(IEL)) and the next; COORD holds three
// coordinates per node.
void ELMGEO(double& XL, double& EX, double& EY, double& EZ, double& XM, double& YM, double& ZM,
            int IEL, std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const double> COORD);

// Finds in the range KFIRST .. KLAST (in that order) the element K whose
// axis crosses the tensioner plane through XNCP normal to the axis towards
// XNB, at parameter XI; IFOUND 1 when found. With MODE nonzero also the
// tension T from the travel since the committed grip (TC, KC, XIC), the load
// EV(18) and stiffness EK(18x18). IERR < 0 on entry returns at once; -1 for
// a range against its order or an element in the tensioner plane, -2 for an
// element number below 1, each with a message.
void FOTENS(std::span<double> EV, std::span<double> EK, double& T, int& K, double& XI,
            int& IFOUND, int MODE, std::span<const double> COORD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int KFIRST,
            int KLAST, std::span<const double> XNCP, std::span<const double> XNB, double TC,
            int KC, double XIC, float TMAX, float TMIN, float TREF, float STIFF, float DIR,
            int unit, int& IERR);

}  // namespace tendra
