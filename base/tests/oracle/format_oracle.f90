! Formats values with edit descriptors through gfortran's own run time, the
! reference that the C++ field writers must match character for character.
!
! Reads one request per line from standard input:
!   R <16 hex digits of the IEEE double> <descriptor>   e.g. R 3FD0000000000000 F4.1
!   I <integer> <descriptor>                             e.g. I -42 I5.3
!   L <T|F> <descriptor>
!   A <descriptor> <text to end of line>
! and writes the formatted field between brackets, one line per request.
! Texts must not contain '|'. A descriptor that the run time rejects gives !ERR.
program format_oracle
  use, intrinsic :: iso_fortran_env, only: int64, real64
  implicit none
  character(len=512) :: req, desc, text
  character(len=1024) :: out
  character(len=600) :: fmt
  integer(int64) :: bits, iv
  real(real64) :: x
  integer :: ios, p, q
  logical :: lv

  do
    read (*, '(A)', iostat=ios) req
    if (ios /= 0) exit
    if (len_trim(req) == 0) cycle
    out = ''
    select case (req(1:1))
    case ('R')
      read (req(3:18), '(Z16)') bits
      x = transfer(bits, x)
      desc = adjustl(req(19:))
      fmt = '(' // trim(desc) // ',"|")'
      write (out, fmt, iostat=ios) x
    case ('I')
      p = index(req(3:), ' ') + 2
      read (req(3:p - 1), *) iv
      desc = adjustl(req(p + 1:))
      fmt = '(' // trim(desc) // ',"|")'
      write (out, fmt, iostat=ios) iv
    case ('L')
      lv = req(3:3) == 'T'
      desc = adjustl(req(5:))
      fmt = '(' // trim(desc) // ',"|")'
      write (out, fmt, iostat=ios) lv
    case ('A')
      q = index(req(3:), ' ') + 2
      desc = req(3:q - 1)
      text = req(q + 1:)
      fmt = '(' // trim(desc) // ',"|")'
      ! The text's length is given after the descriptor as "A<w> <len> <text>".
      p = index(text, ' ')
      read (text(1:p - 1), *) q
      write (out, fmt, iostat=ios) text(p + 1:p + q)
    end select
    if (ios /= 0) then
      ! A descriptor that the run time rejects, e.g. E12.0.
      write (*, '(A)') '!ERR'
      cycle
    end if
    ! The bar closes the field so that trailing blanks survive.
    p = index(out, '|', back=.true.)
    write (*, '(A)') '[' // out(1:p - 1) // ']'
  end do
end program format_oracle
