// The riser system as KAVRIN's model database describes it, brought into
// core and measured before the system arrays are generated: the single-riser
// arrays and their positions, the lines, segments and components that the
// lines name with their data checks, and the contact and pipe-in-pipe
// components. The counts size the system arrays (ALLSYS).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tendra {

// Start position of numbered array N in core (units of its element size)
// when N lies in 11..NLA: positive when placed, 0 when defined but not in
// core; -1 for an N outside 11..NLA.
int TOCORE(std::span<std::int32_t> IWA, int N);

// The first integer and real single-riser array numbers, IB and RB, of the
// riser system on base array IRSBAS (words 1 and 2 of array IRSBAS+5,
// which is brought into core). IB below 1 (no single riser) is returned as
// it is; otherwise IB to IB+21 and RB to RB+9 must be arrays of the
// database. A missing word or an array number beyond them is reported as
// damage of the database (file_damage_report) and gives none.
struct RiserArrayBases {
  int IB = 0, RB = 0;
};
std::optional<RiserArrayBases> riser_array_bases(std::span<std::int32_t> IWA, int IRSBAS,
                                                 int unit);

// Optional AR counts and the further single-riser counts that IPSIRI reads.
struct RiserCounts {
  int lines_with_values = 0;  // C3
  int NSURFE = 0;             // C4 contact surfaces
  int NNCNOE = 0;             // C5 contact nodes
  int NNCLIE = 0;             // C6 lines examined for contact
  int NSPR = 0;               // C7 global springs
  int NAKC = 0;               // C8 added lines
  int NRICON = 0;             // master/slave pairs
  int pipe_in_pipe = 0;       // IRSBAS+1 element 8
  int winches = 0;
};

// Loads the single-riser arrays of the riser system on base array IRSBAS
// (FETCH 1: fetched unless already in core; other values: taken as in core)
// and records their positions: KPI(k) (22 words) of array IB+k-1, KPR(k)
// (10 words) of RB+k-1, 1 for an array the system type does not have. RISID
// is the riser identifier as two packed words, for the message. IERR -1 when
// the single riser is missing or a standard system names pipe-in-pipe
// entries, -2 when a fetch fails.
void IPSIRI(std::span<const std::int32_t, 2> RISID, int FETCH, int IRSBAS,
            std::span<std::int32_t> KPI, std::span<std::int32_t> KPR, int& NLINES, int& NSNOD,
            int& IATYPS, std::span<std::int32_t> IWA, RiserCounts& counts, int unit, int& IERR);

// The counts of REASYS in their argument order, named by the key parameter
// each becomes.
struct SystemCounts {
  int NNODIS = 0;       // nodal position words
  int NSEG = 0;         // segments
  int NMRSEG = 0;       // main-riser segments
  int NELSTR = 0;       // elements, connectors included
  int NODCOM = 0;       // node-component references
  int NCONB = 0;        // CONB references
  int NCONF2 = 0;       // FLEX references
  int NSTDAT = 0;       // stiffness data size
  int NSTIF = 0;        // FLEX data size
  int NDOF = 0;         // degrees of freedom
  int NNOD = 0;         // nodes
  int IMFT = 0;         // largest K5
  int NGENCR = 0;       // CRS5 components
  int NGSDAT = 0;       // CRS5 data size
  int soil_points = 0;  // KEYPAR 79
  int beam_memory = 0;  // KEYPAR 95
  int drag_chains = 0;  // KEYPAR 88
};

// Component and line-type lookup tables: element k (one-based) is the first
// integer or real model-database array of line type (component) k, 0 when
// it is not defined.
struct ModelLookup {
  std::span<const std::int32_t> line_int;
  std::span<const std::int32_t> line_real;
  std::span<const std::int32_t> comp_int;
  std::span<const std::int32_t> comp_real;
};

// Walks every line (line type LINTYP(l), kind KINDS(l) for systems other
// than AR), its segments and the components they name: fetches what is not
// yet in core, checks kinds and counts. LINARS: super nodes at both ends of
// each line; ISNT (NSNOD words) receives the dofs at each super node. Data
// checks list every fault; IERR -3 after errors, 1 after warnings only; -1
// for an array number outside the database, -2 for a failed fetch.
void REASYS(int IATYPS, std::span<const std::int32_t> KINDS, int NLINES,
            std::span<const std::int32_t> LINTYP, const ModelLookup& model,
            std::span<std::int32_t> IWA, int NSNOD, std::span<const std::int32_t> LINARS,
            std::span<std::int32_t> ISNT, SystemCounts& counts, int unit, int& IERR);

// Counts of RECODA in their argument order.
struct ContactCounts {
  int NNROLE = 0;  // rollers over all contact nodes
  int NICNT = 0;   // roller contact integer data
  int NRCNT = 0;   // roller contact real data
  int NNCNTY = 0;  // roller contact components
  int NTNTYP = 0;  // tensioners
  int tubular_items = 0;
  int tubular_size = 0;
};

// The contact components of the NNODES contact nodes (six words each in
// NODES, words 4 to 6 the roller, tensioner and tubular component) when
// NSURF > 0, then the NPIP pipe-in-pipe entries (arrays PIPI, PIPR,
// PIPX per entry; PIPI holds the 12 integers). IERR -3 after data
// errors, -1 for a bad array number, -2 for a failed fetch.
void RECODA(int NSURF, int NNODES, std::span<const std::int32_t> NODES, const ModelLookup& model,
            int NPIP, std::span<const std::int32_t> PIPI, std::span<const std::int32_t> PIPR,
            std::span<const std::int32_t> PIPX, std::span<std::int32_t> IWA,
            ContactCounts& counts, int unit, int& IERR);

}  // namespace tendra
