// Parts of the system-data print that describe what is attached to the
// lines: super nodes of an arbitrary system, nodal components (one block
// each, or tables), contact and tensioner components, support vessels and
// floater bodies. They only read, have no status and report no errors.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Boundary conditions, final and stress-free coordinates of the super nodes
// and the rigid super-node connections (NRICON > 0).
void SNOPRI(std::span<const std::int32_t> IARSN, std::span<const std::int32_t> ISCODE, int NSNOD,
            std::span<const float> BOUNCO, std::span<const std::int32_t> INODST, int NRICON,
            int NNOD, int LUNPRI);

// Mass, hydrodynamic and connector data of one nodal component of type
// ICOTYP: ICODES its three rotation codes, RNOREC its 21 reals, DATA its
// flex-joint data in STDACO from its start. ICODE, NRNOCO and NDATA are
// dimensions only.
void COMPRI(int ICOTYP, int ICSYS, int ICODE, int NRNOCO, int NDATA,
            std::span<const std::int32_t> ICODES, std::span<const float> RNOREC,
            std::span<const double> DATA, int LUNPRI);

// Nodal components as tables, one row per component identifier.
void COMTAB(int NODCOM, int NCONB, int NCONF2, std::span<const std::int32_t> INOCOM,
            std::span<const float> RNOCOM, std::span<const std::int32_t> ICONB,
            std::span<const std::int32_t> ICMPNO, std::span<const std::int32_t> ICONF2,
            std::span<const double> STDACO, int LUNPRI);

// Roller contact components and tensioners.
void CONPRI(int NSURFE, int NNCNTY, std::span<const std::int32_t> ICMPCO,
            std::span<const std::int32_t> IPCNTY, std::span<const float> RCNTCT,
            std::span<const std::int32_t> ICNTCT, int NTNTYP, std::span<const float> TENSIO,
            std::span<const std::int32_t> ICMPTN, int LUNPRI);

// Location of each support vessel's coordinate system.
void VESPRI(int NVES, std::span<const double> VESDAT, int LUNPRI);

// Floater force models: identifier, location, initial orientation and
// additional stiffness of each body; stops at the first identifier that
// cannot be fetched.
void QAVPRI(std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
            std::span<const float> SISIK, int NSBODY, int LUNPRI);

}  // namespace tendra
